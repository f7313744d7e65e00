#pragma once

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

// The hero's ray weapon: each "Fire3" press that the fire rate allows casts one ray from the
// weapon's camera, draws the shot from the gun's end to where the ray went for a second, pushes a
// body it hits, and counts down a director it hits.
class RayCastShooting : public cs::Component {
public:
    std::int32_t gunDamage = 0;
    float fireRate = 0.0f;  // least spacing of two shots, seconds of game time
    float weaponRange = 50.0f;
    float hitForce = 100.0f;
    cs::Ref<cs::SceneObject> gunEnd;
    cs::Ref<cs::Camera> cam;

    void on_start() override;
    void on_frame() override;

    // The ray steps the soldiers share. A hit on an object carrying the director counts it down
    // and sets "Death" on the hit object's animator (PlatformError when it has no enemy health,
    // which ends the caller's step there).
    static void director_test(cs::Component& shooter, const cs::RayHit& hit);
    // A continuous force of minus the hit normal times `force` on the body hit, if any.
    static void push(const cs::RayHit& hit, float force);

private:
    cs::Routine ShotEffect();

    float shotDuration = 1.0f;
    cs::Ref<cs::AudioSource> gunAudio;
    cs::Ref<cs::LineRenderer> laserLine;
    float nextFire = 0.0f;
};
