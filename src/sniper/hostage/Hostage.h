#pragma once

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// The hostage of the hostage mission. Every fire moment of the rifle sends it running to its
// next hiding point, where it stops; reaching the last one wins. Once every guard is dead it
// runs on to the last hiding point from wherever it stops. A shot, a guard's or the player's,
// kills it and loses the mission.
class Hostage : public cs::Component {
public:
    cs::Ref<cs::Animator> anim;
    cs::Ref<cs::SceneObject> can;
    cs::Ref<cs::AudioSource> aud;
    cs::AudioClip deadSound;
    std::int32_t i = 0;
    std::int32_t deadCounter = 0;
    cs::Ref<cs::SceneObject> waypoints;

    void on_enable() override;
    void on_disable() override;
    void on_start() override;
    void on_root_motion() override;
    void on_trigger_enter(cs::Collider& other) override;

    // Subscriber of SniperBody's fire-moment event.
    void Run();
    void Free();
    // Called by a guard's fire moment or by the player's shot.
    void Dead();

    // Targets of delayed calls.
    void LoadGameOver();
    void MissionComplete();

private:
    void run_to(const cs::SceneObject& point);
};
