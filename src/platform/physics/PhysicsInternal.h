#pragma once

// The physics world's own state, shared by its parts (sync, queries, contacts, joints). Only
// files under physics/ include this; it is where Bullet's types live.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/MovedList.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DenseSlots.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

// How a collider takes part: following its object, moved by its body, or moved by its
// transform while pushing bodies (kinematic).
enum class Mode { fixed, dynamic, kinematic };

constexpr float min_size = 1e-3f;
constexpr float ray_length_limit = 1e6f;

std::unique_ptr<btCollisionShape> make_shape(const ColliderShape& s);

// The colliders of an object that the world holds, in the order they joined it.
inline Collider* first_collider(const SceneObject& o) {
    return static_cast<Collider*>(o.first_link(SceneObject::Link::physics));
}
inline Collider* next_collider(const Collider& c) { return static_cast<Collider*>(c.next_link()); }

struct PhysicsWorld::Impl {
    // One per enabled collider, in a dense array: the slot table maps ids to places in it.
    // Every entry is one Bullet rigid body for its whole life (fixed ones have no mass), so that
    // a joint holding it stays valid when its shape or mode changes.
    struct Entry {
        PhysicsId id;
        Collider* collider = nullptr;  // registered while enabled, so never dangling
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> object;
        ColliderShape built;
        Vec3 scale_seen{0.0f};  // the object's world scale when `built` was worked out
        Mode mode = Mode::fixed;
        bool trigger = false;
        float mass = 0.0f;
        bool freeze_rotation = false;
        std::int32_t layer = 0, ignore_layers = 0;
        PhysicsBody* body = nullptr;  // the body that moves this collider (dynamic or kinematic)
        Vec3 synced_position{0.0f};   // the object's pose as last written to or read from Bullet
        Quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 previous_position{0.0f};  // a dynamic body's pose one step before, for interpolation
        Quat previous_rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint64_t written_step = 0;  // the step that last wrote the body's pose back
        bool aabb_stale = false;         // Bullet's broadphase box lags the pose (listed in stale_aabbs)
    };
    struct Joint {
        JointId id;
        PhysicsId a, b;  // b invalid: held to the world
        std::unique_ptr<btTypedConstraint> constraint;
    };

    // Which pairs Bullet looks at: only those that can raise a hook. Bullet asks it for every
    // pair of boxes that meet, so it reads what it needs off the two Bullet objects (see
    // pair_summary) rather than through the entries, their colliders and objects.
    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    struct Touch {
        std::weak_ptr<Component> a, b;
        Vec3 point;
        Vec3 normal_on_b;
        bool trigger;
    };

    Impl(World& e, const Vec3& world_gravity);
    ~Impl();

    // ---- entries (PhysicsWorld.cpp) ----
    Entry* find(PhysicsId id) { return entries.find(id); }
    const Entry* find(PhysicsId id) const { return entries.find(id); }
    Entry* entry_of(const btCollisionObject* o) {
        return o ? entries.in_slot(static_cast<std::uint32_t>(o->getUserIndex())) : nullptr;
    }
    static std::uint64_t key_of(PhysicsId id) { return (std::uint64_t{id.slot} << 32) | id.generation; }

    // ---- sync (PhysicsSync.cpp) ----
    void sync();
    void configure(Entry& e);
    void follow_pose(Entry& e);
    void follow_moved(SceneObject& o);
    void refresh_stale_aabbs(bool before_step);
    bool box_holds(const Entry& e) const;
    void push_velocities_and_forces();
    void write_back();
    void mark_aabb(Entry& e);

    // ---- queries (PhysicsQueries.cpp) ----
    void begin_query();
    bool passes(const btBroadphaseProxy* proxy, const QueryFilter& f);
    std::optional<RayHit> hit_of(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                                 float distance);

    // ---- contacts (PhysicsContacts.cpp) ----
    // An entry's layer (pair_no_layer when outside 0 to 31), mode and trigger in one int, kept
    // on its Bullet object with its object and ignored layers for the pair filter.
    static constexpr int pair_layer_bits = 63, pair_no_layer = 32, pair_fixed = 64, pair_dynamic = 128,
                         pair_trigger = 256;
    static int pair_summary(const Entry& e);
    // Whether `ignore_layers` (a collider's or a query's) take in the layer of `summary`'s entry.
    static bool ignores_layer_of(std::int32_t ignore_layers, int summary) {
        const int layer = summary & pair_layer_bits;
        return layer != pair_no_layer && (static_cast<std::uint32_t>(ignore_layers) >> layer) & 1u;
    }
    void collect_touches();
    void tell(Collider& receiver, Collider& other, const Vec3& point, const Vec3& normal, bool trigger);
    void run_touch_hooks();

    World& engine;
    const Vec3& gravity;  // the owner's, read at every step
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    DenseSlots<Entry, PhysicsId> entries;
    DenseSlots<Joint, JointId> joints;
    std::vector<PhysicsId> unconfigured;  // new entries, and entries whose body came or went
    std::vector<PhysicsId> stale_aabbs;
    // The entries a body moves (dynamic or kinematic): what a step pushes and writes back, so
    // that fixed colliders, however many, cost a step nothing.
    std::vector<PhysicsId> bodies;
    MovedList::Cursor moved_cursor;
    std::uint64_t settings_seen = 0;
    std::uint64_t steps = 0;
    std::uint64_t queries = 0;
    std::vector<RayRecord>* ray_log = nullptr;
    // Sorted pairs of entry keys touching after the last step; buffers reused every step.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching, touching_now;
    std::vector<Touch> touches;
};

}  // namespace cs
