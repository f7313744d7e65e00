// New touches between colliders, found after each step, and the contact hooks they raise.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace cs {

// Packs layer, mode and trigger flag into one integer, so the pair filter can decide with bit
// tests alone. A layer outside 0..31 becomes `pair_no_layer`.
int PhysicsWorld::Impl::pair_summary(const Entry& e) {
    const int layer = e.layer >= 0 && e.layer < 32 ? e.layer : pair_no_layer;
    return layer | (e.mode == Mode::fixed ? pair_fixed : 0) | (e.mode == Mode::dynamic ? pair_dynamic : 0) |
           (e.trigger ? pair_trigger : 0);
}

// Never two colliders of one object, nor one whose layer the other ignores; a trigger pairs with
// anything not fixed, anything else only with a moving body.
bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a->getUserPointer() || !b->getUserPointer() || a->getUserPointer() == b->getUserPointer()) return false;
    const int sa = a->getUserIndex2(), sb = b->getUserIndex2();
    // Asked in both directions, since one side ignoring the other is enough to drop the pair.
    if (ignores_layer_of(a->getUserIndex3(), sb) || ignores_layer_of(b->getUserIndex3(), sa)) return false;
    // Only two fixed sides are refused here, so a trigger that is not fixed also meets fixed
    // colliders.
    if ((sa | sb) & pair_trigger) return !(sa & sb & pair_fixed);
    // Without a trigger at least one side must be dynamic; two kinematic colliders make no pair.
    return ((sa | sb) & pair_dynamic) != 0;
}

// Touches that began in this step; a pair stays touching while Bullet keeps contact points
// for it, so a resting contact is reported once.
void PhysicsWorld::Impl::collect_touches() {
    touching_now.clear();
    touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        Entry* a = entry_of(m->getBody0());
        Entry* b = entry_of(m->getBody1());
        if (!a || !b) continue;
        // Ordering the two keys makes (7, 3) and (3, 7) the same pair, whichever body Bullet lists
        // first.
        const std::pair<std::uint64_t, std::uint64_t> key = std::minmax(key_of(a->id), key_of(b->id));
        // `touching` still holds the previous step's pairs here. A known pair is carried over
        // without the distance test below.
        if (std::binary_search(touching.begin(), touching.end(), key)) {
            touching_now.push_back(key);
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            // A positive distance is still a gap. A pair with only such points is not recorded, so
            // it can count as new in a later step.
            if (point.getDistance() > 0.0f) continue;
            touching_now.push_back(key);
            // Held weakly, because a hook run for an earlier touch may destroy either collider.
            touches.push_back({a->collider->weak_from_this(), b->collider->weak_from_this(),
                               from_bt(point.getPositionWorldOnB()), from_bt(point.m_normalWorldOnB),
                               a->trigger || b->trigger});
            break;
        }
    }
    // The binary search of the next step relies on this order.
    std::sort(touching_now.begin(), touching_now.end());
    touching.swap(touching_now);
}

void PhysicsWorld::Impl::tell(Collider& receiver, Collider& other, const Vec3& point, const Vec3& normal,
                              bool trigger) {
    SceneObject& o = receiver.object();
    const Collision contact{&other, other.attached_body(), point, normal};
    // Indexed, with the size read again each pass and the component held by a shared pointer, so a
    // hook may change the component list while it is being walked.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        const std::shared_ptr<Component> c = o.components()[i];
        if (!c->active_and_enabled() || o.destroy_pending()) continue;
        if (trigger)
            engine.guarded(*c, "on_trigger_enter", [&] { c->on_trigger_enter(other); });
        else
            engine.guarded(*c, "on_collision_enter", [&] { c->on_collision_enter(contact); });
    }
}

void PhysicsWorld::Impl::run_touch_hooks() {
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Touch t = touches[i];
        auto a = std::static_pointer_cast<Collider>(t.a.lock());
        auto b = std::static_pointer_cast<Collider>(t.b.lock());
        auto live = [&] {
            return a && b && a->active_and_enabled() && b->active_and_enabled() && !a->object().destroy_pending() &&
                   !b->object().destroy_pending();
        };
        if (!live()) continue;
        tell(*a, *b, t.point, t.normal_on_b, t.trigger);
        // Asked again because the first side's hooks may have switched off or destroyed either
        // collider.
        if (!live()) continue;
        // Bullet's normal on B points towards A, which suits the first receiver as it is; the
        // second needs it reversed to point at itself.
        tell(*b, *a, t.point, -t.normal_on_b, t.trigger);
    }
}

}  // namespace cs
