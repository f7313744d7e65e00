#pragma once

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// One guard of the hostage mission. A patrolling guard walks its loop of waypoints, turning
// toward the next while its animation carries it forward; an alerted guard turns on the hostage
// and the player's aiming controls vanish. Its firing clip's fire moment kills the hostage; the
// player's shot replaces the guard with a ragdoll.
class EnemyControler : public cs::Component {
public:
    cs::Ref<cs::Animator> anim;
    cs::Ref<cs::AudioSource> aud;
    cs::AudioClip fire;
    cs::Ref<cs::SceneObject> can;
    std::int32_t i = 0;
    std::int32_t firingCounter = 0;
    cs::Ref<cs::SceneObject> waypoints;
    cs::Ref<cs::SceneObject> hostage;
    cs::Ref<cs::SceneObject> muzzlePosition;
    bool alertTrigger = false;
    bool patroling = false;

    void on_start() override;
    void on_frame() override;
    void on_root_motion() override;
    void on_trigger_enter(cs::Collider& other) override;

    // Target of the delayed call 3 s after the loop closes.
    void ActiveWayPoints();
    // Animation events of the guard's clips.
    void FireMomentEnemy();
    void MuzzleDestroy();
    // Called by the aim point when the player's shot kills this guard.
    void Dead();

private:
    void turn_toward(const cs::Vec3& point);
};
