#pragma once

#include "hero/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

// An enemy soldier's health: bolts tagged "Bullet" take 40 each; at 0 the soldier plays its
// death and is removed 5 s later, which counts the kill on the director and, for the last kill,
// pays the mission's coins and shows its panel.
class DestroyByContact : public cs::Component {
public:
    cs::Ref<GameManager> manager;
    float enemyhealth = 100.0f;
    cs::Ref<cs::Image> enemyhealthbar;

    void on_start() override;
    void on_frame() override;
    void on_collision_enter(const cs::Collision& contact) override;

    void Die();

private:
    void death_steps(cs::SceneObject& bullet);
    void request_interstitial();

    cs::Ref<cs::AudioSource> gunAudio;
};
