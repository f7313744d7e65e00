#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace cs {

namespace {

btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat from_bt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

// How a collider takes part: following its object, moved by its body, or moved by its
// transform while pushing bodies (kinematic).
enum class Mode { fixed, dynamic, kinematic };

constexpr float min_size = 1e-3f;
constexpr float ray_length_limit = 1e6f;

std::unique_ptr<btCollisionShape> make_shape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::box: {
            const Vec3 half = glm::max(s.size * 0.5f, Vec3(min_size));
            auto box = std::make_unique<btBoxShape>(to_bt(half));
            // Bullet keeps the margin inside the extents; a thin box needs a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, min_size));
        case ColliderShape::Kind::capsule: {
            const float r = std::max(s.radius, min_size);
            const float cylinder = s.height - 2.0f * r;
            if (cylinder <= 0.0f) return std::make_unique<btSphereShape>(r);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(min_size);
}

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
    const auto* header = reinterpret_cast<const BulletBlockHeader*>(static_cast<char*>(block) - sizeof(BulletBlockHeader));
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

struct PhysicsWorld::Impl {
    struct Entry {
        std::uint64_t id = 0;
        Collider* collider = nullptr;  // registered while enabled, so never dangling
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        ColliderShape built;
        Mode mode = Mode::fixed;
        bool trigger = false;
        float mass = 0.0f;
        bool freeze_rotation = false;
        std::int32_t layer = 0, ignore_layers = 0;
        PhysicsBody* body = nullptr;  // the body that moves this collider (dynamic or kinematic)
        Vec3 synced_position{0.0f};   // the object's pose as last written to or read from Bullet
        Quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Dirty Flag: what `body`, `built` and the synced pose were last worked out from, so that
        // a collider whose object, fields and components did not change costs a few compares.
        std::uint32_t components_seen = 0;
        std::uint64_t registrations_seen = 0;
        ColliderShape local_seen;
        std::uint64_t scale_seen = 0;
        std::uint64_t pose_seen = 0;
        bool aabb_stale = true;  // Bullet's broadphase box lags the pose: re-posed, or moved by a step
    };

    // Which pairs Bullet looks at: only those that can raise a hook.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Entry* a = entry_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
            const Entry* b = entry_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
            if (!a || !b || &a->collider->object() == &b->collider->object()) return false;
            if (ignores(*a->collider, *b->collider) || ignores(*b->collider, *a->collider)) return false;
            if (a->trigger || b->trigger) return a->mode != Mode::fixed || b->mode != Mode::fixed;
            return a->mode == Mode::dynamic || b->mode == Mode::dynamic;
        }
    };

    static bool ignores(const Collider& a, const Collider& b) {
        return b.layer >= 0 && b.layer < 32 && (static_cast<std::uint32_t>(a.ignore_layers) >> b.layer) & 1u;
    }

    struct Touch {
        std::weak_ptr<Component> a, b;
        Vec3 point;
        Vec3 normal_on_b;
        bool trigger;
    };

    explicit Impl(Engine& e)
        : engine(e),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, 0, 0));  // per body, so that use_gravity can switch it
    }

    ~Impl() {
        for (auto& e : entries)
            if (e->object) world.removeCollisionObject(e->object.get());
    }

    static Entry* entry_of(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }

    static PhysicsBody* primary_body_of(const Collider& c) {
        PhysicsBody* body = c.attached_body();
        if (!body) return nullptr;
        // A body moves the first enabled collider of its object; others just follow the object.
        for (const auto& comp : c.object().components())
            if (auto* first = dynamic_cast<Collider*>(comp.get()); first && first->enabled())
                return first == &c ? body : nullptr;
        return nullptr;
    }

    static btTransform pose_of(const Vec3& position, const Quat& rotation, const Vec3& center) {
        return btTransform(to_bt(rotation), to_bt(position + rotation * center));
    }

    void rebuild(Entry& e, const ColliderShape& shape, Mode mode, float mass, bool trigger, bool freeze) {
        if (e.object) world.removeCollisionObject(e.object.get());
        e.object.reset();
        e.shape = make_shape(shape);
        e.built = shape;
        e.mode = mode;
        e.trigger = trigger;
        e.mass = mass;
        e.freeze_rotation = freeze;
        e.layer = e.collider->layer;
        e.ignore_layers = e.collider->ignore_layers;
        SceneObject& o = e.collider->object();
        e.synced_position = o.position();
        e.synced_rotation = o.rotation();
        e.pose_seen = o.world_transform_version();
        e.aabb_stale = true;
        const btTransform pose = pose_of(e.synced_position, e.synced_rotation, shape.center);
        if (mode == Mode::fixed) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(e.shape.get());
            object->setWorldTransform(pose);
            object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            e.object = std::move(object);
        } else {
            btVector3 inertia(0, 0, 0);
            if (mode == Mode::dynamic) e.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mode == Mode::dynamic ? mass : 0.0f, nullptr, e.shape.get(),
                                                          inertia);
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            if (mode == Mode::kinematic)
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            if (freeze) body->setAngularFactor(0.0f);
            e.object = std::move(body);
        }
        if (trigger)
            e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.object->setActivationState(DISABLE_DEACTIVATION);
        e.object->setUserPointer(&e);
        if (auto* rb = btRigidBody::upcast(e.object.get()))
            world.addRigidBody(rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        else
            world.addCollisionObject(e.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }

    // Brings Bullet up to the scene as it stands: shapes, modes and transforms set since. Only
    // what changed is worked out again.
    void follow_scene() {
        for (auto& ep : entries) {
            Entry& e = *ep;
            Collider& c = *e.collider;
            SceneObject& o = c.object();
            if (!e.object || e.components_seen != o.components_version() || e.registrations_seen != registrations) {
                e.body = primary_body_of(c);
                e.components_seen = o.components_version();
                e.registrations_seen = registrations;
            }
            PhysicsBody* body = e.body;
            const Mode mode = !body ? Mode::fixed : body->is_kinematic ? Mode::kinematic : Mode::dynamic;
            const float mass = mode == Mode::dynamic ? std::max(body->mass, min_size) : 0.0f;
            const bool freeze = body && body->freeze_rotation;
            const ColliderShape local = c.local_shape();
            const std::uint64_t scale_version = o.world_scale_version();
            const bool shape_inputs_changed = !(local == e.local_seen) || scale_version != e.scale_seen;
            const ColliderShape shape = !e.object || shape_inputs_changed ? c.world_shape() : e.built;
            e.local_seen = local;
            e.scale_seen = scale_version;
            if (!e.object || !(shape == e.built) || mode != e.mode || c.is_trigger != e.trigger || mass != e.mass ||
                freeze != e.freeze_rotation || c.layer != e.layer || c.ignore_layers != e.ignore_layers)
                rebuild(e, shape, mode, mass, c.is_trigger, freeze);

            // Bullet moves nothing but dynamic bodies, so an unmoved object keeps its synced pose.
            const std::uint64_t pose_version = o.world_transform_version();
            if (pose_version != e.pose_seen) {
                e.pose_seen = pose_version;
                const Vec3 position = o.position();
                const Quat rotation = o.rotation();
                if (mode != Mode::dynamic || position != e.synced_position || rotation != e.synced_rotation) {
                    // Moved by its transform (or teleported by a script): Bullet takes the new pose.
                    const btTransform pose = pose_of(position, rotation, e.built.center);
                    e.object->setWorldTransform(pose);
                    e.object->setInterpolationWorldTransform(pose);
                    e.synced_position = position;
                    e.synced_rotation = rotation;
                    e.aabb_stale = true;
                }
            }
            if (mode == Mode::dynamic) {
                auto* rb = static_cast<btRigidBody*>(e.object.get());
                rb->setLinearVelocity(to_bt(body->velocity));
                rb->setGravity(body->use_gravity ? to_bt(gravity) : btVector3(0, 0, 0));
            }
        }
    }

    // What a full broadphase update would change, in the same order: a ray cast needs the boxes
    // of what moved since the last step, and the step refreshes them all anyway.
    void refresh_stale_aabbs() {
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            Entry* e = entry_of(objects[i]);
            if (!e || !e->aabb_stale) continue;
            world.updateSingleAabb(objects[i]);
            e->aabb_stale = false;
        }
    }

    void write_back() {
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (e.mode != Mode::dynamic || !e.body) continue;
            auto* rb = static_cast<btRigidBody*>(e.object.get());
            const btTransform& t = rb->getWorldTransform();
            const Quat rotation = glm::normalize(from_bt(t.getRotation()));
            SceneObject& o = e.collider->object();
            o.set_rotation(rotation);
            o.set_position(from_bt(t.getOrigin()) - rotation * e.built.center);
            e.synced_position = o.position();
            e.synced_rotation = o.rotation();
            e.pose_seen = o.world_transform_version();
            e.body->velocity = from_bt(rb->getLinearVelocity());
        }
    }

    // Touches that began in this step; a pair stays touching while Bullet keeps contact points
    // for it, so a resting contact is reported once.
    void collect_touches() {
        touching_now.clear();
        touches.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            Entry* a = entry_of(m->getBody0());
            Entry* b = entry_of(m->getBody1());
            if (!a || !b) continue;
            const std::pair<std::uint64_t, std::uint64_t> key = std::minmax(a->id, b->id);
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

    void tell(Collider& receiver, Collider& other, const Vec3& point, const Vec3& normal, bool trigger) {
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

    void run_touch_hooks() {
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

    Engine& engine;
    Vec3 gravity{0.0f};
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    std::vector<PoolPtr<Entry>> entries;
    std::uint64_t next_id = 1;
    std::uint64_t registrations = 1;  // bumped when a collider or body comes or goes: bodies are looked up again
    // Sorted pairs of entry ids touching after the last step; buffers reused every step.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching, touching_now;
    std::vector<Touch> touches;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_((route_bullet_to_pool(), std::make_unique<Impl>(engine))) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& collider) {
    for (const auto& e : impl_->entries)
        if (e->collider == &collider) return;
    auto entry = make_pool_unique<Impl::Entry>();
    entry->id = impl_->next_id++;
    entry->collider = &collider;
    impl_->entries.push_back(std::move(entry));
    ++impl_->registrations;
}

void PhysicsWorld::remove(Collider& collider) {
    auto& entries = impl_->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if ((*it)->collider == &collider) {
            if ((*it)->object) impl_->world.removeCollisionObject((*it)->object.get());
            entries.erase(it);
            ++impl_->registrations;
            return;
        }
}

void PhysicsWorld::body_changed(PhysicsBody&) {
    // Modes are worked out again at the next step or ray cast, from the components as they are.
    ++impl_->registrations;
}

btDiscreteDynamicsWorld& PhysicsWorldBullet::world(PhysicsWorld& physics) { return physics.impl_->world; }

btRigidBody* PhysicsWorldBullet::dynamic_body(PhysicsWorld& physics, const PhysicsBody& body) {
    for (const auto& e : physics.impl_->entries)
        if (e->body == &body && e->mode == Mode::dynamic && e->object) return static_cast<btRigidBody*>(e->object.get());
    return nullptr;
}

int PhysicsWorld::collider_count() const { return static_cast<int>(impl_->entries.size()); }

void PhysicsWorld::step(float dt) {
    impl_->gravity = gravity;
    impl_->follow_scene();
    for (auto& e : impl_->entries)
        if (e->mode == Mode::dynamic && e->body) {
            static_cast<btRigidBody*>(e->object.get())->applyCentralForce(to_bt(e->body->pending_force()));
            e->body->clear_force();
        } else if (e->body) {
            e->body->clear_force();
        }
    impl_->world.stepSimulation(dt, 0);
    // The step brought every broadphase box up to date, then moved the dynamic bodies.
    for (auto& e : impl_->entries) e->aabb_stale = e->mode == Mode::dynamic;
    impl_->write_back();
    impl_->collect_touches();
    impl_->run_touch_hooks();
}

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                            TriggerHits triggers) {
    const float length = glm::length(direction);
    if (length < 1e-9f || !(max_distance > 0.0f)) return std::nullopt;
    const float range = std::min(max_distance, ray_length_limit);
    impl_->gravity = gravity;
    impl_->follow_scene();
    impl_->refresh_stale_aabbs();

    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        Closest(const btVector3& from, const btVector3& to, bool hit_triggers)
            : ClosestRayResultCallback(from, to), hit_triggers(hit_triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const Impl::Entry* e = Impl::entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!e || e->collider->object().destroy_pending()) return false;
            return hit_triggers || !e->trigger;
        }
        bool hit_triggers;
    };
    const Vec3 to = origin + direction / length * range;
    Closest cb(to_bt(origin), to_bt(to), triggers == TriggerHits::collide);
    impl_->world.rayTest(to_bt(origin), to_bt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    const Impl::Entry* e = Impl::entry_of(cb.m_collisionObject);
    if (!e) return std::nullopt;
    RayHit hit;
    hit.point = from_bt(cb.m_hitPointWorld);
    const Vec3 n = from_bt(cb.m_hitNormalWorld);
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f);
    hit.distance = cb.m_closestHitFraction * range;
    hit.collider = e->collider;
    hit.body = e->collider->attached_body();
    return hit;
}

}  // namespace cs
