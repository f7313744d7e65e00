// How the physics world follows the scene: entries configured from their colliders' settings,
// posed from the objects on the moved list, and bodies written back after a step.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace cs {

namespace {

PhysicsBody* primary_body_of(const Collider& c) {
    PhysicsBody* body = c.attached_body();
    if (!body) return nullptr;
    // A body moves the first enabled collider of its object; others just follow the object.
    for (const auto& comp : c.object().components())
        if (auto* first = dynamic_cast<Collider*>(comp.get()); first && first->enabled())
            return first == &c ? body : nullptr;
    return nullptr;
}

btTransform pose_of(const Vec3& position, const Quat& rotation, const Vec3& center) {
    return btTransform(to_bt(rotation), to_bt(position + rotation * center));
}

constexpr int mode_flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE;

}  // namespace

void PhysicsWorld::Impl::mark_aabb(Entry& e) {
    if (e.aabb_stale) return;
    e.aabb_stale = true;
    stale_aabbs.push_back(e.id);
}

// Works the entry out again from its collider, its body and its object's scale; Bullet is
// touched only when something differs, and the rigid body is kept whatever changes.
void PhysicsWorld::Impl::configure(Entry& e) {
    Collider& c = *e.collider;
    SceneObject& o = c.object();
    PhysicsBody* body = primary_body_of(c);
    const Mode mode = !body ? Mode::fixed : body->is_kinematic ? Mode::kinematic : Mode::dynamic;
    const float mass = mode == Mode::dynamic ? std::max<float>(body->mass, min_size) : 0.0f;
    const bool freeze = body && body->freeze_rotation;
    const ColliderShape shape = c.world_shape();
    e.scale_seen = o.lossy_scale();
    const bool fresh = !e.object;
    if (!fresh && body == e.body && shape == e.built && mode == e.mode && c.is_trigger == e.trigger && mass == e.mass &&
        freeze == e.freeze_rotation && c.layer == e.layer && c.ignore_layers == e.ignore_layers)
        return;

    if (fresh) {
        e.shape = make_shape(shape);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape.get(), btVector3(0, 0, 0));
        e.object = std::make_unique<btRigidBody>(info);
        e.object->setFlags(e.object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        e.object->setUserIndex(static_cast<int>(e.id.slot));
    } else {
        world.removeRigidBody(e.object.get());
        if (!(shape == e.built)) {
            auto next = make_shape(shape);
            e.object->setCollisionShape(next.get());
            e.shape = std::move(next);
        }
    }
    btRigidBody& rb = *e.object;
    e.built = shape;
    if (body && !e.body)
        bodies.push_back(e.id);
    else if (!body && e.body)
        std::erase(bodies, e.id);
    e.body = body;
    e.mode = mode;
    e.trigger = c.is_trigger;
    e.mass = mass;
    e.freeze_rotation = freeze;
    e.layer = c.layer;
    e.ignore_layers = c.ignore_layers;

    btVector3 inertia(0, 0, 0);
    if (mode == Mode::dynamic) e.shape->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);  // sets or clears the static flag by the mass
    int flags = rb.getCollisionFlags() & ~mode_flags;
    if (mode != Mode::dynamic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (mode == Mode::kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    rb.setAngularFactor(freeze ? 0.0f : 1.0f);
    rb.updateInertiaTensor();
    if (mode != Mode::dynamic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    e.synced_position = e.previous_position = o.position();
    e.synced_rotation = e.previous_rotation = o.rotation();
    e.written_step = 0;
    const btTransform pose = pose_of(e.synced_position, e.synced_rotation, shape.center);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    // Bodies never sleep (scripts move them at any time). A fixed collider counts as asleep, so
    // the step leaves its broadphase box alone: it changes only when the object moves, and then
    // the moved list marks it (mark_aabb). Bullet still pairs it with anything awake.
    rb.forceActivationState(mode == Mode::fixed ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    rb.setUserPointer(&o);
    rb.setUserIndex2(pair_summary(e));
    rb.setUserIndex3(e.ignore_layers);
    world.addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::follow_pose(Entry& e) {
    SceneObject& o = e.collider->object();
    const Vec3 position = o.position();
    const Quat rotation = o.rotation();
    // Written back by the last step, or not moved at all: Bullet has it already.
    if (position == e.synced_position && rotation == e.synced_rotation) return;
    // Moved by its transform (or teleported by a script): Bullet takes the new pose.
    const btTransform pose = pose_of(position, rotation, e.built.center);
    e.object->setWorldTransform(pose);
    e.object->setInterpolationWorldTransform(pose);
    e.synced_position = e.previous_position = position;
    e.synced_rotation = e.previous_rotation = rotation;
    e.written_step = 0;
    mark_aabb(e);
}

void PhysicsWorld::Impl::follow_moved(SceneObject& o) {
    for (Collider* c = first_collider(o); c; c = next_collider(*c)) {
        Entry* e = find(c->physics_id());
        if (!e) continue;
        // Settings and bodies are watched elsewhere; only a new world scale changes the shape.
        if (o.lossy_scale() != e->scale_seen) configure(*e);
        follow_pose(*e);
    }
}

void PhysicsWorld::Impl::sync() {
    if (settings_seen != watched_writes) {
        // Some collider or body setting was written somewhere: each entry compares its own.
        settings_seen = watched_writes;
        for (Entry& e : entries.items()) configure(e);
    }
    for (std::size_t i = 0; i < unconfigured.size(); ++i)
        if (Entry* e = find(unconfigured[i])) {
            configure(*e);
            follow_pose(*e);
        }
    unconfigured.clear();
    const bool followed = engine.moved().drain(moved_cursor, [this](SceneObject& o) { follow_moved(o); });
    if (!followed)  // the list was cleared before this world read it: look at every entry once
        for (Entry& e : entries.items()) {
            configure(e);
            follow_pose(e);
        }
}

// The broadphase boxes that lag their colliders' poses. Bullet's step updates the bodies' own
// (they never sleep), so before a step only the fixed colliders that moved need it. Before a
// query a body's box is left as it is while it still holds the body: the step that moved it
// had widened it over the whole move, and a query only needs a box that holds its collider.
// Moving a box in the broadphase tree costs a search for new pairs, which the next step would
// make again.
void PhysicsWorld::Impl::refresh_stale_aabbs(bool before_step) {
    for (const PhysicsId id : stale_aabbs)
        if (Entry* e = find(id); e && e->aabb_stale) {
            e->aabb_stale = false;
            if (e->mode != Mode::fixed && (before_step || box_holds(*e))) continue;
            world.updateSingleAabb(e->object.get());
        }
    stale_aabbs.clear();
}

bool PhysicsWorld::Impl::box_holds(const Entry& e) const {
    // Queries walk the broadphase tree's leaves, which hold the box with a margin.
    const auto* proxy = static_cast<const btDbvtProxy*>(e.object->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return false;
    btVector3 low, high;
    e.shape->getAabb(e.object->getWorldTransform(), low, high);
    const btDbvtVolume& leaf = proxy->leaf->volume;
    for (int axis = 0; axis < 3; ++axis)
        if (low[axis] < leaf.Mins()[axis] || high[axis] > leaf.Maxs()[axis]) return false;
    return true;
}

void PhysicsWorld::Impl::push_velocities_and_forces() {
    for (const PhysicsId id : bodies) {
        Entry& e = *find(id);
        if (e.mode == Mode::dynamic) {
            btRigidBody& rb = *e.object;
            rb.setLinearVelocity(to_bt(e.body->velocity));
            rb.setGravity(e.body->use_gravity ? to_bt(gravity) : btVector3(0, 0, 0));
            rb.applyCentralForce(to_bt(e.body->pending_force()));
        }
        e.body->clear_force();
    }
}

void PhysicsWorld::Impl::write_back() {
    for (const PhysicsId id : bodies) {
        Entry& e = *find(id);
        if (e.mode != Mode::dynamic) continue;
        const btTransform& t = e.object->getWorldTransform();
        const Quat rotation = glm::normalize(from_bt(t.getRotation()));
        SceneObject& o = e.collider->object();
        e.previous_position = e.synced_position;
        e.previous_rotation = e.synced_rotation;
        o.set_rotation(rotation);
        o.set_position(from_bt(t.getOrigin()) - rotation * e.built.center);
        e.synced_position = o.position();
        e.synced_rotation = o.rotation();
        e.written_step = steps;
        e.body->velocity = from_bt(e.object->getLinearVelocity());
        mark_aabb(e);
    }
}

}  // namespace cs
