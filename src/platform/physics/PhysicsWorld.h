#pragma once

#include <memory>
#include <optional>

#include "platform/core/Math.h"

namespace cs {

class Collider;
class Engine;
class PhysicsBody;

// The first thing a ray met.
struct RayHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // of the surface hit, unit length
    float distance = 0.0f;
    Collider* collider = nullptr;
    PhysicsBody* body = nullptr;  // the collider's physics body, or nullptr
};

// Whether a ray cast sees trigger volumes.
enum class TriggerHits { ignore, collide };

// The physics of the running scene, on Bullet. Colliders register themselves while enabled;
// the world follows their objects' transforms, moves the objects of physics bodies, and calls
// the contact hooks of the components on both objects of a new touch, once per touch:
// `on_collision_enter` between solid colliders when at least one has a moving (non-kinematic)
// body, `on_trigger_enter` between a trigger and another collider when either has a body.
// Colliders of one object never touch each other.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // The nearest collider along the ray within `max_distance`, seen as the scene stands now.
    // Triggers are ignored unless asked for: a trigger is a zone to enter, not a surface that a
    // shot or a line of sight stops at.
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                  TriggerHits triggers = TriggerHits::ignore);

    // One physics step of `dt` seconds: follow the scene, simulate, write bodies back, then run
    // the hooks of the touches that began in it. Called by the engine's physics stage.
    void step(float dt);

    // Registration, from Collider and PhysicsBody.
    void add(Collider& collider);
    void remove(Collider& collider);
    void body_changed(PhysicsBody& body);

    int collider_count() const;

private:
    friend struct PhysicsWorldBullet;  // physics/BulletAccess.h
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cs
