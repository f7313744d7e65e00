#include "platform/physics/PhysicsWorld.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Pool.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/PhysicsInternal.h"

namespace cs {

std::unique_ptr<btCollisionShape> make_shape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::box: {
            const Vec3 half = glm::max(s.size * 0.5f, Vec3(min_size));
            auto box = std::make_unique<btBoxShape>(to_bt(half));
            // Bullet keeps the margin inside the extents; a thin box needs a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::sphere: return std::make_unique<btSphereShape>(std::max(s.radius, min_size));
        case ColliderShape::Kind::capsule: {
            const float r = std::max(s.radius, min_size);
            const float cylinder = s.height - 2.0f * r;
            if (cylinder <= 0.0f) return std::make_unique<btSphereShape>(r);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(min_size);
}

namespace {

// Bullet frees without a size, so every block it gets carries its size and alignment in the
// 16 bytes before it; the offset keeps the alignment Bullet asked for (16 as a rule).
struct BulletBlockHeader {
    std::size_t size;
    std::size_t alignment;
};
static_assert(sizeof(BulletBlockHeader) <= pool_granule);

std::size_t bullet_offset(std::size_t alignment) { return std::max<std::size_t>(alignment, pool_granule); }

void* bullet_allocate(std::size_t size, int alignment) {
    const auto align = static_cast<std::size_t>(std::max(alignment, 1));
    const std::size_t offset = bullet_offset(align);
    char* base = static_cast<char*>(pool_allocate(size + offset, align));
    char* block = base + offset;
    ::new (block - sizeof(BulletBlockHeader)) BulletBlockHeader{size + offset, align};
    return block;
}

void bullet_free(void* block) {
    if (!block) return;
    const auto* header =
        reinterpret_cast<const BulletBlockHeader*>(static_cast<char*>(block) - sizeof(BulletBlockHeader));
    const BulletBlockHeader h = *header;
    pool_free(static_cast<char*>(block) - bullet_offset(h.alignment), h.size, h.alignment);
}

// Bullet's allocator is process-wide: set once, before the first world makes anything, so that
// every block Bullet frees came from here.
void route_bullet_to_pool() {
    static const bool routed = [] {
        btAlignedAllocSetCustomAligned(bullet_allocate, bullet_free);
        return true;
    }();
    (void)routed;
}

}  // namespace

PhysicsWorld::Impl::Impl(World& e, const Vec3& world_gravity)
    : engine(e),
      gravity(world_gravity),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));  // per body, so that use_gravity can switch it
    world.setForceUpdateAllAabbs(false);   // only the awake ones: see configure()
}

PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints.items()) world.removeConstraint(j.constraint.get());
    for (auto& e : entries.items())
        if (e.object) world.removeRigidBody(e.object.get());
}

PhysicsWorld::PhysicsWorld(World& engine) : impl_((route_bullet_to_pool(), std::make_unique<Impl>(engine, gravity))) {}

PhysicsWorld::~PhysicsWorld() = default;

namespace {

// A body chooses among its object's colliders: every one of them is looked at again.
void reconfigure_object(PhysicsWorld::Impl& impl, SceneObject& o) {
    for (Collider* c = first_collider(o); c; c = next_collider(*c)) impl.unconfigured.push_back(c->physics_id());
}

}  // namespace

void PhysicsWorld::add(Collider& collider) {
    if (impl_->find(collider.physics_id_)) return;
    Impl::Entry& e = impl_->entries.add();
    e.collider = &collider;
    collider.physics_id_ = e.id;
    collider.object().add_link(SceneObject::Link::physics, collider);
    reconfigure_object(*impl_, collider.object());
}

void PhysicsWorld::remove(Collider& collider) {
    Impl::Entry* e = impl_->find(collider.physics_id_);
    if (!e) return;
    remove_joints_of(e->id);
    if (e->body) std::erase(impl_->bodies, e->id);
    if (e->object) impl_->world.removeRigidBody(e->object.get());
    impl_->entries.remove(e->id);
    collider.physics_id_ = {};
    collider.object().remove_link(SceneObject::Link::physics, collider);
    reconfigure_object(*impl_, collider.object());
}

void PhysicsWorld::body_changed(PhysicsBody& body) { reconfigure_object(*impl_, body.object()); }

btDiscreteDynamicsWorld& PhysicsWorldBullet::world(PhysicsWorld& physics) { return physics.impl_->world; }

// Asked every physics step by a vehicle: found through the body's own colliders, not the world's.
btRigidBody* PhysicsWorldBullet::dynamic_body(PhysicsWorld& physics, const PhysicsBody& body) {
    for (const Collider* c = first_collider(body.object()); c; c = next_collider(*c)) {
        PhysicsWorld::Impl::Entry* e = physics.impl_->find(c->physics_id());
        if (e && e->body == &body && e->mode == Mode::dynamic && e->object) return e->object.get();
    }
    // A body whose collider hangs on a child object.
    for (auto& e : physics.impl_->entries.items())
        if (e.body == &body && e.mode == Mode::dynamic && e.object) return e.object.get();
    return nullptr;
}

int PhysicsWorld::collider_count() const { return static_cast<int>(impl_->entries.items().size()); }

std::uint64_t PhysicsWorld::query_count() const { return impl_->queries; }

void PhysicsWorld::record_rays(std::vector<RayRecord>* log) { impl_->ray_log = log; }

int PhysicsWorld::broadphase_pairs() const {
    return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

Collider* PhysicsWorld::collider(PhysicsId id) const {
    const Impl::Entry* e = impl_->find(id);
    return e ? e->collider : nullptr;
}

void PhysicsWorld::sync() { impl_->sync(); }

void PhysicsWorld::step(float dt) {
    impl_->sync();
    impl_->push_velocities_and_forces();
    // The fixed colliders that moved get their boxes here; the step does the bodies' own.
    impl_->refresh_stale_aabbs(true);
    impl_->world.stepSimulation(dt, 0);
    ++impl_->steps;
    impl_->write_back();
    impl_->collect_touches();
    impl_->run_touch_hooks();
}

bool PhysicsWorld::interpolated_pose(const SceneObject& object, float alpha, Vec3& position, Quat& rotation) const {
    for (const Collider* c = first_collider(object); c; c = next_collider(*c)) {
        const Impl::Entry* e = impl_->find(c->physics_id());
        if (!e || e->mode != Mode::dynamic || e->written_step != impl_->steps || impl_->steps == 0) continue;
        if (object.position() != e->synced_position || object.rotation() != e->synced_rotation) return false;
        const float t = std::clamp(alpha, 0.0f, 1.0f);
        position = glm::mix(e->previous_position, e->synced_position, t);
        rotation = glm::slerp(e->previous_rotation, e->synced_rotation, t);
        return true;
    }
    return false;
}

}  // namespace cs
