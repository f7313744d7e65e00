// New touches between colliders, found after each step, and the contact hooks they raise.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace cs {

bool PhysicsWorld::Impl::ignores(const Entry& a, const Entry& b) {
    return b.layer >= 0 && b.layer < 32 && (static_cast<std::uint32_t>(a.ignore_layers) >> b.layer) & 1u;
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Entry* a = impl->entry_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Entry* b = impl->entry_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || &a->collider->object() == &b->collider->object()) return false;
    if (ignores(*a, *b) || ignores(*b, *a)) return false;
    if (a->trigger || b->trigger) return a->mode != Mode::fixed || b->mode != Mode::fixed;
    return a->mode == Mode::dynamic || b->mode == Mode::dynamic;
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
        const std::pair<std::uint64_t, std::uint64_t> key = std::minmax(key_of(a->id), key_of(b->id));
        if (std::binary_search(touching.begin(), touching.end(), key)) {
            touching_now.push_back(key);
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > 0.0f) continue;
            touching_now.push_back(key);
            touches.push_back({a->collider->weak_from_this(), b->collider->weak_from_this(),
                               from_bt(point.getPositionWorldOnB()), from_bt(point.m_normalWorldOnB),
                               a->trigger || b->trigger});
            break;
        }
    }
    std::sort(touching_now.begin(), touching_now.end());
    touching.swap(touching_now);
}

void PhysicsWorld::Impl::tell(Collider& receiver, Collider& other, const Vec3& point, const Vec3& normal,
                              bool trigger) {
    SceneObject& o = receiver.object();
    const Collision contact{&other, other.attached_body(), point, normal};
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
        if (!live()) continue;
        tell(*b, *a, t.point, -t.normal_on_b, t.trigger);
    }
}

}  // namespace cs
