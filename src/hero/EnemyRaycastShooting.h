#pragma once

#include <cstdint>
#include <vector>

#include "hero/DestroyByContact.h"
#include "hero/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

// An enemy soldier, driven by its distance to the hero each frame: far off it turns to the
// mission's pointer, in the approach band it faces the hero and walks to `player`, within 20
// units and alive it fires a continuous ray that drains the hero's health.
class EnemyRaycastShooting : public cs::Component {
public:
    cs::Ref<cs::SceneObject> player;
    float distance = 0.0f;
    float speed = 0.0f;
    std::int32_t gunDamage = 0;
    float fireRate = 0.0f;
    float weaponRange = 50.0f;
    float hitForce = 100.0f;
    cs::Ref<cs::SceneObject> gunEnd;
    cs::Ref<GameManager> m;
    cs::Ref<cs::Camera> cam;
    cs::Ref<cs::Animator> anim2;
    float Speed = 0.0f;
    bool Aim = false;
    bool Grounded = false;
    cs::Ref<DestroyByContact> destroy;

    void on_start() override;
    void on_frame() override;
    void on_disable() override;

    void Sound();

private:
    void walk_towards(const cs::Vec3& target);
    void fire();
    // The beam shows from each firing frame and goes off 3 s after it, as if every firing frame
    // started its own 3 s effect: the off times still to come wait in order behind one pending
    // timer, restarted for the next as each falls due.
    void ShotEffect();
    static void shot_effect_ends(cs::Component& self, std::uint64_t ticket);

    float shotDuration = 3.0f;
    cs::Ref<cs::AudioSource> gunAudio;
    cs::Ref<cs::LineRenderer> laserLine;
    float nextFire = 0.0f;
    std::vector<double> beam_off_times_;  // oldest first, from `beam_off_next_`
    std::size_t beam_off_next_ = 0;
    std::uint64_t beam_timer_ = 0;  // the live timer's ticket; 0: none pending
};
