// The anchor: the physics of a hero fight done with Bullet alone, for the engine's overhead.
// It copies the fixed colliders of a running mission as they stand (city, ground, soldiers, hero)
// into a bare Bullet world, then each frame does what the engine's frame does to physics: the
// same number of ray casts (the soldiers' shots as the game casts them, each pushing a bolt it
// strikes, the rest from the hero along its aim), one
// bolt fired from where and the way the game's bolts left, in turn (so that as many strike soldiers
// and glance off them), 50 Hz steps on 1/60 s frames, bolts ending on a fixed collider
// they touch (soldiers excepted, as in the game) or when their time is up; the caller sets that
// time so that as many bolts fly as in the game. No scene, no components, no hooks.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsInternal.h"  // the Bullet shapes the engine builds, so both solve the same pairs
#include "platform/physics/RayShapes.h"

namespace anchor {

inline btVector3 bt(const cs::Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const cs::Quat& q) { return {q.x, q.y, q.z, q.w}; }

class Fight {
public:
    // `rays_per_frame`: what the engine's frame casts; `soldiers`: where the soldiers' rays start;
    // A bolt as the game fired it: where it left and the way it flew.
    struct Shot {
        cs::Vec3 from, heading;
    };

    // A soldier's shot: a ray that pushes the body it strikes.
    struct SoldierRay {
        cs::Vec3 from, direction;
        float range, force;
    };

    // `soldiers`: the soldiers' shots, cast every frame; `shots`: the game's bolts, fired again in
    // turn (the first also gives where the hero's own rays start and look); `bolt`: the shape of
    // the game's bolt, as its collider builds it; `engine_rays`: rays solved by the engine's own
    // ray test (physics/RayShapes.h) instead of Bullet's.
    // `bolts_per_frame`: shots fired each frame, in turn from `shots`.
    Fight(cs::Engine& engine, int rays_per_frame, std::vector<SoldierRay> soldiers, std::vector<Shot> shots,
          const cs::ColliderShape& bolt, double bolt_life, bool engine_rays, int bolts_per_frame = 1)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          rays_(rays_per_frame),
          soldiers_(std::move(soldiers)),
          shots_(std::move(shots)),
          bolt_life_(bolt_life),
          engine_rays_(engine_rays),
          bolts_per_frame_(bolts_per_frame) {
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
            object->forceActivationState(ISLAND_SLEEPING);
            // Fixed colliders are never paired with each other, as in the game's pair filter.
            if (hero)
                world_.addCollisionObject(object.get(), hero_group, ray_group);
            else
                world_.addCollisionObject(object.get(), fixed_group, bolt_group | ray_group);
            fixed_.push_back(std::move(object));
        }
        bolt_shape_ = cs::make_shape(bolt);
    }

    ~Fight() {
        for (auto& b : bolts_) world_.removeRigidBody(b.body.get());
        for (auto& o : fixed_) world_.removeCollisionObject(o.get());
    }

    // In the game's order: the steps, then the frame's own work. A bolt is given its speed from
    // the frame after the one that fired it, as the game's bolt sets it in its own frame hook.
    void frame() {
        time_ += 1.0 / 60.0;
        accumulator_ += 1.0 / 60.0;
        while (accumulator_ + 1e-7 >= 0.02) {
            accumulator_ -= 0.02;
            world_.stepSimulation(0.02f, 0);
            end_touching_bolts();
        }
        while (!bolts_.empty() && bolts_.front().ends <= time_) remove_front();
        cast_rays();
        for (auto& b : bolts_) b.body->setLinearVelocity(bt(b.heading * 40.0f));
        for (int i = 0; i < bolts_per_frame_; ++i) fire();
    }

    std::size_t bolts_in_flight() const { return bolts_.size(); }
    // Bolts that began touching a soldier, as the game counts a hit.
    std::int64_t hits() const { return hits_on_soldiers_; }

private:
    static constexpr int fixed_group = 1, bolt_group = 2, ray_group = 4, hero_group = 8, passes_bolts = 1;

    struct Bolt {
        std::unique_ptr<btRigidBody> body;
        cs::Vec3 heading;
        double ends;
    };

    void fire() {
        btVector3 inertia;
        bolt_shape_->calculateLocalInertia(0.1f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.1f, nullptr, bolt_shape_.get(), inertia);
        const Shot& shot = shots_[next_shot_];
        next_shot_ = (next_shot_ + 1) % shots_.size();
        const cs::Vec3 heading = glm::normalize(shot.heading);
        const cs::Quat facing = glm::quatLookAt(-heading, cs::world_up);
        info.m_startWorldTransform = btTransform(bt(facing), bt(shot.from));
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setAngularFactor(0.0f);
        world_.addRigidBody(body.get(), bolt_group,
                            fixed_group | ray_group);  // bolts pass through one another, as the game's do
        bolts_.push_back({std::move(body), heading, time_ + bolt_life_});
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

    // The soldiers' shots, each pushing a bolt it strikes as the game's do (the bolts flying at a
    // soldier cross its line of fire and are shoved aside), then the hero's own rays, which look
    // past moving bodies.
    void cast_rays() {
        for (int i = 0; i < rays_; ++i) {
            const bool soldier = i < static_cast<int>(soldiers_.size());
            const Shot& hero = shots_.front();
            const SoldierRay ray =
                soldier ? soldiers_[static_cast<std::size_t>(i)] : SoldierRay{hero.from, hero.heading, 50.0f, 0.0f};
            const btVector3 a = bt(ray.from), b = bt(ray.from + glm::normalize(ray.direction) * ray.range);
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            cb.m_collisionFilterGroup = ray_group;
            if (!soldier) cb.m_collisionFilterMask = fixed_group;
            if (engine_rays_)
                cs::ray_test(world_, a, b, cb);
            else
                world_.rayTest(a, b, cb);
            if (!cb.hasHit()) continue;
            ++hits_;
            if (btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
                body && body->getInvMass() > 0.0f)
                body->applyCentralForce(-cb.m_hitNormalWorld * ray.force);
        }
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> fixed_;
    std::unique_ptr<btCollisionShape> bolt_shape_;
    std::deque<Bolt> bolts_;
    std::vector<const btRigidBody*> hit_;
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    std::vector<Pair> touching_, touching_now_;
    std::int64_t hits_on_soldiers_ = 0;
    int rays_;
    std::vector<SoldierRay> soldiers_;
    std::vector<Shot> shots_;
    std::size_t next_shot_ = 0;
    double bolt_life_;
    bool engine_rays_;
    int bolts_per_frame_;
    double time_ = 0.0, accumulator_ = 0.0;
    int hits_ = 0;
};

}  // namespace anchor
