// What the physics world answers about the synced world: ray casts, shape sweeps and overlaps.
// Each first takes in what moved since the last sync, never the whole scene.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RayShapes.h"

namespace cs {

namespace {

// One of Bullet's result callbacks that also asks the query's filter.
template <class Callback>
struct Filtered : Callback {
    // Both the filter and the world state are held by reference, so a callback must not outlive
    // the query call that built it.
    Filtered(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : Callback(from, to), impl(impl), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet's own group and mask test comes first, so passes() only sees boxes that the base
        // callback accepts.
        return Callback::needsCollision(proxy) && impl.passes(proxy, filter);
    }
    PhysicsWorld::Impl& impl;
    const QueryFilter& filter;
};

}  // namespace

// Every query first takes in what moved since the last one.
void PhysicsWorld::Impl::begin_query() {
    ++queries;
    // The order matters: sync() takes in new poses and marks the boxes that lag them, and the
    // refresh below then works through those marks.
    sync();
    // With false, a moving body's box is also checked and is updated if it no longer holds the
    // body; the search would otherwise miss that collider.
    refresh_stale_aabbs(false);
}

// Asked for every box a query meets (the bolts a shot crosses among them): what the Bullet
// object carries is read first, the entry only for the skip list.
bool PhysicsWorld::Impl::passes(const btBroadphaseProxy* proxy, const QueryFilter& f) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // configure() stores the scene object here, which spares a lookup of the entry.
    const auto* o = static_cast<const SceneObject*>(object->getUserPointer());
    if (!o) return false;
    const int summary = object->getUserIndex2();
    if ((summary & pair_trigger) && f.triggers == TriggerHits::ignore) return false;
    // Only dynamic bodies are turned away; a kinematic collider can still be hit.
    if (f.ignore_moving_bodies && (summary & pair_dynamic)) return false;
    // With ignore_layers 4 (bit 2), a collider on layer 2 gives 4 >> 2 = 1 and is refused, while
    // one on layer 3 gives 0 and stays. A layer outside 0 to 31 is never ignored.
    if (ignores_layer_of(f.ignore_layers, summary)) return false;
    if (o->destroy_pending()) return false;
    // The walk goes from the met object up through its parents, so ignoring an object also ignores
    // everything below it.
    if (f.ignore)
        for (const SceneObject* p = o; p; p = p->parent())
            if (p == f.ignore) return false;
    if (f.skip.empty()) return true;
    const Entry* e = entry_of(object);
    return e && std::find(f.skip.begin(), f.skip.end(), e->collider) == f.skip.end();
}

std::optional<RayHit> PhysicsWorld::Impl::hit_of(const btCollisionObject* object, const btVector3& point,
                                                 const btVector3& normal, float distance) {
    const Entry* e = entry_of(object);
    if (!e) return std::nullopt;
    RayHit hit;
    hit.point = from_bt(point);
    const Vec3 n = from_bt(normal);
    // A zero normal stays zero, since normalizing it would divide by zero.
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f);
    hit.distance = distance;
    hit.collider = e->collider;
    // Asked of the collider rather than read from e->body, which is null for colliders that merely
    // follow an object whose body moves another one.
    hit.body = e->collider->attached_body();
    return hit;
}

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                            TriggerHits triggers) {
    QueryFilter filter;
    filter.triggers = triggers;
    return raycast(origin, direction, max_distance, filter);
}

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                            const QueryFilter& filter) {
    const float length = glm::length(direction);
    // Written as a negation so that a NaN distance is refused too. A refused ray returns before
    // begin_query(), so it is neither counted nor logged.
    if (length < 1e-9f || !(max_distance > 0.0f)) return std::nullopt;
    const float range = std::min(max_distance, ray_length_limit);
    impl_->begin_query();

    using Closest = Filtered<btCollisionWorld::ClosestRayResultCallback>;
    // Only the direction's heading counts: (0, 0, 2) with a range of 10 ends 10 units along z, not
    // 20.
    const Vec3 to = origin + direction / length * range;
    Closest cb(*impl_, to_bt(origin), to_bt(to), filter);
    ray_test(impl_->world, to_bt(origin), to_bt(to), cb);
    std::optional<RayHit> hit;
    // Bullet reports the hit as a fraction of the segment, so 0.25 over a range of 40 is a
    // distance of 10.
    if (cb.hasHit())
        hit = impl_->hit_of(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                            cb.m_closestHitFraction * range);
    // Misses are logged as well, with a null collider and distance 0.
    if (impl_->ray_log)
        impl_->ray_log->push_back({origin, to, filter.triggers, filter.ignore, filter.ignore_layers,
                                   filter.ignore_moving_bodies, filter.skip.size(), hit ? hit->collider : nullptr,
                                   hit ? hit->distance : 0.0f});
    return hit;
}

std::optional<RayHit> PhysicsWorld::sweep(const ColliderShape& shape, const Vec3& from, const Quat& rotation,
                                          const Vec3& direction, float max_distance, const QueryFilter& filter) {
    const float length = glm::length(direction);
    if (length < 1e-9f || !(max_distance > 0.0f)) return std::nullopt;
    const float range = std::min(max_distance, ray_length_limit);
    impl_->begin_query();

    using Closest = Filtered<btCollisionWorld::ClosestConvexResultCallback>;
    const std::unique_ptr<btCollisionShape> cast = make_shape(shape);
    const Quat turn = glm::normalize(rotation);
    // The shape's centre is an offset in its own frame, so it turns with the shape before being
    // added.
    const Vec3 start = from + turn * shape.center;
    const Vec3 end = start + direction / length * range;
    // Both ends share one rotation: the shape slides along without turning.
    const btTransform a(to_bt(turn), to_bt(start)), b(to_bt(turn), to_bt(end));
    Closest cb(*impl_, a.getOrigin(), b.getOrigin(), filter);
    // The cast holds because make_shape() builds only boxes, spheres and capsules, all convex; a
    // non-convex kind added there would break it.
    impl_->world.convexSweepTest(static_cast<btConvexShape*>(cast.get()), a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The distance is how far the shape travels before touching, not how far the contact point
    // lies from the start.
    return impl_->hit_of(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                         cb.m_closestHitFraction * range);
}

std::optional<RayHit> PhysicsWorld::sweep_sphere(float radius, const Vec3& from, const Vec3& direction,
                                                 float max_distance, const QueryFilter& filter) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::sphere;
    s.radius = radius;
    return sweep(s, from, Quat(1.0f, 0.0f, 0.0f, 0.0f), direction, max_distance, filter);
}

std::optional<RayHit> PhysicsWorld::sweep_capsule(float radius, float height, const Vec3& from, const Quat& rotation,
                                                  const Vec3& direction, float max_distance,
                                                  const QueryFilter& filter) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.radius = radius;
    // The height includes both caps: radius 0.5 and height 2 leave a cylinder of 1, and a height
    // of 1 or less gives a sphere.
    s.height = height;
    return sweep(s, from, rotation, direction, max_distance, filter);
}

std::optional<RayHit> PhysicsWorld::sweep_box(const Vec3& size, const Vec3& from, const Quat& rotation,
                                              const Vec3& direction, float max_distance, const QueryFilter& filter) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    // Full extents, which make_shape() halves.
    s.size = size;
    return sweep(s, from, rotation, direction, max_distance, filter);
}

int PhysicsWorld::overlap(const ColliderShape& shape, const Vec3& position, const Quat& rotation,
                          std::span<Collider*> out, const QueryFilter& filter) {
    impl_->begin_query();
    const std::unique_ptr<btCollisionShape> probe_shape = make_shape(shape);
    // The probe is never added to the world, and it is declared after its shape so that it is
    // destroyed first.
    btCollisionObject probe;
    probe.setCollisionShape(probe_shape.get());
    const Quat turn = glm::normalize(rotation);
    probe.setWorldTransform(btTransform(to_bt(turn), to_bt(position + turn * shape.center)));

    struct Overlaps : btCollisionWorld::ContactResultCallback {
        Overlaps(Impl& impl, const btCollisionObject& probe, const QueryFilter& filter, std::span<Collider*> out)
            : impl(impl), probe(probe), filter(filter), out(out) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ContactResultCallback::needsCollision(proxy) && impl.passes(proxy, filter);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet can also report points where the shapes are close but still apart; only real
            // penetration counts, so surfaces that just touch do not overlap.
            if (cp.getDistance() >= 0.0f) return 0;
            // The probe may arrive as either of the two objects.
            const btCollisionObject* other =
                w0->getCollisionObject() == &probe ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = impl.entry_of(other)->collider;
            // One collider can yield several contact points, but is listed once.
            for (std::size_t i = 0; i < count; ++i)
                if (out[i] == c) return 0;
            // Once `out` is full, further colliders are dropped, so the returned count never
            // exceeds its size and a full span may mean there were more.
            if (count < out.size()) out[count++] = c;
            return 0;
        }
        Impl& impl;
        const btCollisionObject& probe;
        const QueryFilter& filter;
        std::span<Collider*> out;
        std::size_t count = 0;
    };
    Overlaps cb(*impl_, probe, filter, out);
    impl_->world.contactTest(&probe, cb);
    return static_cast<int>(cb.count);
}

}  // namespace cs
