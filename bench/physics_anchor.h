// The anchor: the physics of a hero fight done with Bullet alone, for the engine's overhead.
// It is built from a dump of the running fight: the colliders of the mission as they stand
// (city, ground, soldiers, the hero's capsule), and, for each of a run of recorded frames, the
// bolts the game fired and the rays the game cast, with the filters it cast them with. Each of
// its frames replays one recorded frame in turn: 50 Hz steps on 1/60 s frames, then the frame's
// rays (a soldier's shot pushing a bolt it strikes, as the game's does), then that frame's
// bolts, bolts ending on a fixed collider they touch (soldiers excepted, as in the game) or when
// their time is up; the caller sets that time so that as many bolts fly as in the game. No
// scene, no components, no hooks. It is checked against the game by broadphase pairs, by what
// each replayed ray strikes against what it struck in the game, by bolts in flight and by hits.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsInternal.h"  // the Bullet shapes the engine builds, so both solve the same pairs
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayShapes.h"

namespace anchor {

inline btVector3 bt(const cs::Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const cs::Quat& q) { return {q.x, q.y, q.z, q.w}; }

// A bolt as the game fired it: where it left and the way it flew.
struct Shot {
    cs::Vec3 from, heading;
};

// One frame of the running fight, recorded from the engine.
struct Frame {
    std::vector<Shot> bolts;
    std::vector<cs::RayRecord> rays;
    std::vector<float> push;  // per ray: the force its hit gives a moving body (a soldier's shot), or 0
};

// The recorded fight: its frames, the bolt as the game's collider builds it, and what the game
// measured while they were recorded.
struct Dump {
    std::vector<Frame> frames;
    cs::ColliderShape bolt;
    std::int32_t bolt_layer = 0;
    double bolt_life = 0.0;   // seconds, so that as many bolts fly as in the game
    double game_pairs = 0.0;  // broadphase pairs after a frame, on average
    double game_bolts = 0.0;  // bolts in flight after a frame, on average
};

// Broadphase pairs by what they pair, for checking the anchor against the game: a bolt with a
// soldier, with the city (any other fixed collider), with a trigger, with the hero, with another
// bolt; and `apart`, pairs whose two boxes no longer meet, which the broadphase drops a few at a
// time in later steps.
enum class Kind { bolt, soldier, hero, trigger, city };
struct PairKinds {
    double bolt_soldier = 0, bolt_city = 0, bolt_trigger = 0, bolt_hero = 0, bolt_bolt = 0, other = 0, apart = 0;

    template <class Classify>
    void add(btOverlappingPairCache& cache, Classify kind_of) {
        btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& p = pairs[i];
            if (!TestAabbAgainstAabb2(p.m_pProxy0->m_aabbMin, p.m_pProxy0->m_aabbMax, p.m_pProxy1->m_aabbMin,
                                      p.m_pProxy1->m_aabbMax))
                ++apart;
            Kind a = kind_of(static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject));
            Kind b = kind_of(static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject));
            if (b == Kind::bolt) std::swap(a, b);
            if (a != Kind::bolt)
                ++other;
            else if (b == Kind::bolt)
                ++bolt_bolt;
            else if (b == Kind::soldier)
                ++bolt_soldier;
            else if (b == Kind::hero)
                ++bolt_hero;
            else if (b == Kind::trigger)
                ++bolt_trigger;
            else
                ++bolt_city;
        }
    }
    template <class Counters>
    void report(Counters& counters, const std::string& prefix, double frames) const {
        counters[prefix + "bolt_soldier"] = bolt_soldier / frames;
        counters[prefix + "bolt_city"] = bolt_city / frames;
        counters[prefix + "bolt_trigger"] = bolt_trigger / frames;
        counters[prefix + "bolt_hero"] = bolt_hero / frames;
        counters[prefix + "bolt_bolt"] = bolt_bolt / frames;
        counters[prefix + "other"] = other / frames;
        counters[prefix + "apart"] = apart / frames;
    }
};

class Fight {
public:
    // What a replayed ray struck, and what the game's did.
    enum : int { struck_nothing = -1, struck_a_body = -2 };

    // `engine`: the running fight, whose fixed colliders are copied as they stand now;
    // `engine_rays`: rays solved by the engine's own ray test (physics/RayShapes.h) instead of
    // Bullet's.
    Fight(cs::Engine& engine, Dump dump, bool engine_rays)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          dump_(std::move(dump)),
          engine_rays_(engine_rays) {
        world_.setGravity(btVector3(0, 0, 0));
        // A fixed city: its boxes are worked out once, as the engine does (asleep, never updated).
        world_.setForceUpdateAllAabbs(false);
        for (cs::Collider* c : engine.find_components<cs::Collider>()) {
            if (c->attached_body() || !c->enabled()) continue;  // the bolts: fired anew here
            const bool hero = c->layer == 9;                    // bolts pass through it; the soldiers' shots strike it
            const cs::ColliderShape s = c->world_shape();
            auto object = std::make_unique<btCollisionObject>();
            shapes_.push_back(cs::make_shape(s));
            object->setCollisionShape(shapes_.back().get());
            const cs::SceneObject& o = c->object();
            object->setWorldTransform(btTransform(bt(o.rotation()), bt(o.position() + o.rotation() * s.center)));
            if (c->is_trigger)
                object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A bolt glances off a soldier and flies on; anything else ends it.
            for (const cs::SceneObject* p = &o; p; p = p->parent())
                if (p->compare_tag("Enemy")) object->setUserIndex(passes_bolts);
            object->setUserIndex2(static_cast<int>(fixed_.size()));
            object->forceActivationState(ISLAND_SLEEPING);
            // Fixed colliders are never paired with each other, as in the game's pair filter.
            if (hero)
                world_.addCollisionObject(object.get(), hero_group, ray_group);
            else
                world_.addCollisionObject(object.get(), fixed_group, bolt_group | ray_group);
            index_of_.emplace(c, static_cast<int>(fixed_.size()));
            fixed_.push_back({std::move(object), &o, c->layer, c->is_trigger});
        }
        bolt_shape_ = cs::make_shape(dump_.bolt);
        // What the game's rays struck, in the anchor's terms. Bolts the game struck may be gone
        // by now: only the fixed colliders, which live on, are looked up.
        for (const Frame& f : dump_.frames) {
            for (const cs::RayRecord& r : f.rays) {
                const auto it = index_of_.find(r.hit);
                game_struck_.push_back(!r.hit ? struck_nothing : it != index_of_.end() ? it->second : struck_a_body);
                game_ray_hits_ += r.hit ? 1 : 0;
            }
            game_rays_ += static_cast<std::int64_t>(f.rays.size());
        }
        first_ray_of_.push_back(0);
        for (const Frame& f : dump_.frames) first_ray_of_.push_back(first_ray_of_.back() + f.rays.size());
    }

    ~Fight() {
        for (auto& b : bolts_) world_.removeRigidBody(b.body.get());
        for (auto& o : fixed_) world_.removeCollisionObject(o.object.get());
    }

    // In the game's order: the steps, then the frame's own work. A bolt is given its speed from
    // the frame after the one that fired it, as the game's bolt sets it in its own frame hook.
    void frame() {
        const Frame& recorded = dump_.frames[next_frame_];
        time_ += 1.0 / 60.0;
        accumulator_ += 1.0 / 60.0;
        while (accumulator_ + 1e-7 >= 0.02) {
            accumulator_ -= 0.02;
            world_.stepSimulation(0.02f, 0);
            end_touching_bolts();
        }
        while (!bolts_.empty() && bolts_.front().ends <= time_) remove_front();
        cast_rays(recorded, first_ray_of_[next_frame_]);
        for (auto& b : bolts_) b.body->setLinearVelocity(bt(b.heading * 40.0f));
        for (const Shot& shot : recorded.bolts) fire(shot);
        next_frame_ = (next_frame_ + 1) % dump_.frames.size();
    }

    std::size_t bolts_in_flight() const { return bolts_.size(); }
    // Bolts that began touching a soldier, as the game counts a hit.
    std::int64_t hits() const { return hits_on_soldiers_; }
    int broadphase_pairs() { return broadphase_.getOverlappingPairCache()->getNumOverlappingPairs(); }
    void count_pairs(PairKinds& kinds) {
        kinds.add(*broadphase_.getOverlappingPairCache(), [this](const btCollisionObject* o) {
            const int i = o->getUserIndex2();
            if (i < 0) return Kind::bolt;
            if (o->getUserIndex() == passes_bolts) return Kind::soldier;
            const Fixed& f = fixed_[static_cast<std::size_t>(i)];
            if (f.layer == 9) return Kind::hero;
            return f.trigger ? Kind::trigger : Kind::city;
        });
    }
    // Rays cast, rays that struck something, and rays that struck what the game's struck (the
    // same fixed collider, a moving body for a moving body, or nothing for nothing).
    std::int64_t rays() const { return rays_; }
    std::int64_t ray_hits() const { return ray_hits_; }
    std::int64_t rays_agreeing() const { return rays_agreeing_; }
    // The same of the recorded frames, as the game cast them.
    double game_rays_per_frame() const { return static_cast<double>(game_rays_) / dump_.frames.size(); }
    double game_ray_hits_per_frame() const { return static_cast<double>(game_ray_hits_) / dump_.frames.size(); }

private:
    static constexpr int fixed_group = 1, bolt_group = 2, ray_group = 4, hero_group = 8, passes_bolts = 1;

    struct Fixed {
        std::unique_ptr<btCollisionObject> object;
        const cs::SceneObject* owner;
        std::int32_t layer;
        bool trigger;
    };
    struct Bolt {
        std::unique_ptr<btRigidBody> body;
        cs::Vec3 heading;
        double ends;
    };

    static bool on_layers(std::int32_t layer, std::int32_t layers) {
        return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(layers) >> layer) & 1u;
    }

    // A ray seeing what the game's filter let it see: triggers, layers, moving bodies, and the
    // caster's own object.
    struct Filtered : btCollisionWorld::ClosestRayResultCallback {
        Filtered(const Fight& fight, const cs::RayRecord& ray, const btVector3& from, const btVector3& to)
            : ClosestRayResultCallback(from, to), fight(fight), ray(ray) {
            m_collisionFilterGroup = ray_group;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const int i = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2();
            if (i < 0) return !ray.ignore_moving_bodies && !on_layers(fight.dump_.bolt_layer, ray.ignore_layers);
            const Fixed& f = fight.fixed_[static_cast<std::size_t>(i)];
            if (f.trigger && ray.triggers == cs::TriggerHits::ignore) return false;
            if (on_layers(f.layer, ray.ignore_layers)) return false;
            if (ray.ignore)
                for (const cs::SceneObject* p = f.owner; p; p = p->parent())
                    if (p == ray.ignore) return false;
            return true;
        }
        const Fight& fight;
        const cs::RayRecord& ray;
    };

    void fire(const Shot& shot) {
        btVector3 inertia;
        bolt_shape_->calculateLocalInertia(0.1f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.1f, nullptr, bolt_shape_.get(), inertia);
        const cs::Vec3 heading = glm::normalize(shot.heading);
        const cs::Quat facing = glm::quatLookAt(-heading, cs::world_up);
        info.m_startWorldTransform = btTransform(bt(facing), bt(shot.from));
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setAngularFactor(0.0f);
        body->setUserIndex2(struck_a_body);
        world_.addRigidBody(body.get(), bolt_group,
                            fixed_group | ray_group);  // bolts pass through one another, as the game's do
        bolts_.push_back({std::move(body), heading, time_ + dump_.bolt_life});
    }

    void end_touching_bolts() {
        hit_.clear();
        touching_now_.clear();
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* pair[2] = {m->getBody0(), m->getBody1()};
            if (pair[0]->getUserIndex() == passes_bolts || pair[1]->getUserIndex() == passes_bolts) {
                const Pair key = std::minmax(pair[0], pair[1]);
                if (std::binary_search(touching_.begin(), touching_.end(), key)) {
                    touching_now_.push_back(key);
                    continue;
                }
                for (int p = 0; p < m->getNumContacts(); ++p)
                    if (m->getContactPoint(p).getDistance() <= 0.0f) {
                        touching_now_.push_back(key);
                        ++hits_on_soldiers_;
                        break;
                    }
                continue;
            }
            for (int k = 0; k < 2; ++k)
                if (const btRigidBody* rb = btRigidBody::upcast(pair[k]);
                    rb && rb->getInvMass() > 0.0f && pair[1 - k]->getUserIndex() != passes_bolts)
                    hit_.push_back(rb);
        }
        std::sort(touching_now_.begin(), touching_now_.end());
        touching_.swap(touching_now_);
        if (hit_.empty()) return;
        for (auto it = bolts_.begin(); it != bolts_.end();)
            if (std::find(hit_.begin(), hit_.end(), it->body.get()) != hit_.end()) {
                world_.removeRigidBody(it->body.get());
                it = bolts_.erase(it);
            } else {
                ++it;
            }
    }

    void remove_front() {
        world_.removeRigidBody(bolts_.front().body.get());
        bolts_.pop_front();
    }

    // The frame's rays as the game cast them; a soldier's shot pushes a bolt it strikes (the
    // bolts flying at a soldier cross its line of fire and are shoved aside).
    void cast_rays(const Frame& recorded, std::size_t first) {
        for (std::size_t i = 0; i < recorded.rays.size(); ++i) {
            const cs::RayRecord& ray = recorded.rays[i];
            const btVector3 a = bt(ray.from), b = bt(ray.to);
            Filtered cb(*this, ray, a, b);
            if (engine_rays_)
                cs::ray_test(world_, a, b, cb);
            else
                world_.rayTest(a, b, cb);
            ++rays_;
            const int struck = cb.hasHit() ? cb.m_collisionObject->getUserIndex2() : struck_nothing;
            rays_agreeing_ += struck == game_struck_[first + i] ? 1 : 0;
            if (!cb.hasHit()) continue;
            ++ray_hits_;
            if (btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
                body && body->getInvMass() > 0.0f && recorded.push[i] > 0.0f)
                body->applyCentralForce(-cb.m_hitNormalWorld * recorded.push[i]);
        }
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    Dump dump_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<Fixed> fixed_;
    std::unordered_map<const cs::Collider*, int> index_of_;
    std::vector<int> game_struck_;           // per recorded ray, in order
    std::vector<std::size_t> first_ray_of_;  // per recorded frame, its first ray's place in game_struck_
    std::unique_ptr<btCollisionShape> bolt_shape_;
    std::deque<Bolt> bolts_;
    std::vector<const btRigidBody*> hit_;
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    std::vector<Pair> touching_, touching_now_;
    std::int64_t hits_on_soldiers_ = 0;
    std::int64_t rays_ = 0, ray_hits_ = 0, rays_agreeing_ = 0, game_rays_ = 0, game_ray_hits_ = 0;
    std::size_t next_frame_ = 0;
    bool engine_rays_;
    double time_ = 0.0, accumulator_ = 0.0;
};

}  // namespace anchor
