#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace cs {

class Collider;
class World;
class PhysicsBody;
class SceneObject;
struct ColliderShape;

// A physics entry (one per enabled collider): a slot with a generation, so that an id kept past
// its collider's removal is told apart from the slot's next owner. It lasts as long as the
// collider stays enabled, through shape, mode and body changes.
struct PhysicsId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no entry

    bool valid() const { return generation != 0; }
    friend bool operator==(const PhysicsId&, const PhysicsId&) = default;
};

// A joint between two physics entries, checked the same way.
struct JointId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(const JointId&, const JointId&) = default;
};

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

// What a sweep or an overlap test leaves out besides triggers.
struct QueryFilter {
    TriggerHits triggers = TriggerHits::ignore;
    const SceneObject* ignore = nullptr;  // this object and its descendants (a mover's own body)
    std::int32_t ignore_layers = 0;       // colliders on these layers (bit per layer) are not seen
    bool ignore_moving_bodies = false;    // dynamic bodies are not seen, only fixed and kinematic ones
    std::span<Collider* const> skip;      // nor are these
};

// A ray cast as the world answered it, with the filter it was cast with: what the benchmarks
// replay on Bullet alone to weigh the engine against the bare library.
struct RayRecord {
    Vec3 from{0.0f}, to{0.0f};
    TriggerHits triggers = TriggerHits::ignore;
    const SceneObject* ignore = nullptr;
    std::int32_t ignore_layers = 0;
    bool ignore_moving_bodies = false;
    std::size_t skipped = 0;  // colliders the filter named one by one (not kept)
    Collider* hit = nullptr;  // the nearest collider it struck, or nullptr
    float distance = 0.0f;
};

// The physics of the running scene, on Bullet. Colliders register themselves while enabled;
// the world follows the objects on the engine's moved list (never the whole scene), moves the objects of physics
// bodies, and calls the contact hooks of the components on both objects of a new touch, once per touch:
// `on_collision_enter` between solid colliders when at least one has a moving (non-kinematic)
// body, `on_trigger_enter` between a trigger and another collider when either has a body.
// Colliders of one object never touch each other.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // The nearest collider along the ray within `max_distance`, seen as the scene stands now.
    // Triggers are ignored unless asked for: a trigger is a zone to enter, not a surface that a
    // shot or a line of sight stops at.
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                  TriggerHits triggers = TriggerHits::ignore);
    // The same, seeing only what `filter` lets through.
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                  const QueryFilter& filter);

    // Shape sweeps: the first collider a shape meets when moved from `from` along `direction`
    // (any length) up to `max_distance`, turned by `rotation` throughout. `distance` is how far it
    // travels before touching; `point` and `normal` are on the surface met. A shape that starts
    // inside a collider meets it at distance 0. Sizes are world units; a capsule stands along its
    // rotated up axis, `height` end to end, caps included.
    std::optional<RayHit> sweep_sphere(float radius, const Vec3& from, const Vec3& direction, float max_distance,
                                       const QueryFilter& filter = {});
    std::optional<RayHit> sweep_capsule(float radius, float height, const Vec3& from, const Quat& rotation,
                                        const Vec3& direction, float max_distance, const QueryFilter& filter = {});
    std::optional<RayHit> sweep_box(const Vec3& size, const Vec3& from, const Quat& rotation, const Vec3& direction,
                                    float max_distance, const QueryFilter& filter = {});
    std::optional<RayHit> sweep(const ColliderShape& shape, const Vec3& from, const Quat& rotation,
                                const Vec3& direction, float max_distance, const QueryFilter& filter = {});
    // The colliders that `shape` at this pose overlaps (touching within Bullet's margin does not
    // count), up to `out.size()` of them, in no set order; returns how many it wrote.
    int overlap(const ColliderShape& shape, const Vec3& position, const Quat& rotation, std::span<Collider*> out,
                const QueryFilter& filter = {});

    // One physics step of `dt` seconds: follow the scene, simulate, write bodies back, then run
    // the hooks of the touches that began in it. Called by the engine's physics stage.
    void step(float dt);

    // Brings Bullet up to the scene: the objects moved since the last sync and the settings
    // written since. Steps and queries do it themselves; the engine also does it at the end of
    // every frame.
    void sync();

    // The collider behind an id, or nullptr once its entry is gone.
    Collider* collider(PhysicsId id) const;

    // Where a body's object stands between the last two physics steps, `alpha` (0..1) of the
    // way from the earlier to the later; false for an object no dynamic body moved in the last
    // step, or one moved by a script since.
    bool interpolated_pose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const;

    // Joints for ragdolls and rigs, between the entries of two colliders, or between one and the
    // world when `b` is invalid. The anchor `pivot` and the axes are given in world space as the
    // bodies stand now; the joint holds them so from then on. A joint lasts until it is removed
    // or either collider leaves the world, through shape and mode changes. An invalid id when
    // `a` (or a valid `b`) names no entry.
    // Hinge: turns about `axis` only, from `low` to `high` radians (low > high: free).
    JointId add_hinge(PhysicsId a, PhysicsId b, const Vec3& pivot, const Vec3& axis, float low, float high);
    // Cone and twist: `axis` swings within a cone of `swing` radians and twists within `twist`.
    JointId add_cone_twist(PhysicsId a, PhysicsId b, const Vec3& pivot, const Vec3& axis, float swing, float twist);
    // Fixed: the two keep their present offset and turn.
    JointId add_fixed(PhysicsId a, PhysicsId b);
    void remove_joint(JointId joint);
    bool has_joint(JointId joint) const;

    // Registration, from Collider and PhysicsBody.
    void add(Collider& collider);
    void remove(Collider& collider);
    void body_changed(PhysicsBody& body);

    int collider_count() const;
    // Ray casts, sweeps and overlap tests answered so far (for the benchmarks).
    std::uint64_t query_count() const;
    // From now on every ray cast is also written to `log` (nullptr: no longer). For the
    // benchmarks: a running game keeps no log.
    void record_rays(std::vector<RayRecord>* log);
    // The pairs of colliders Bullet's broadphase holds now, those the pair filter lets through.
    int broadphase_pairs() const;

    // The world's own state, shared by its parts under physics/.
    struct Impl;

private:
    void remove_joints_of(PhysicsId entry);

    friend struct PhysicsWorldBullet;  // physics/BulletAccess.h
    std::unique_ptr<Impl> impl_;
};

}  // namespace cs
