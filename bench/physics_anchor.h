// The anchor: the physics of a hero fight done with Bullet alone, for the engine's overhead.
// It copies the fixed colliders of a running mission as they stand (city, ground, soldiers, hero)
// into a bare Bullet world, then each frame does what the engine's frame does to physics: the
// same number of ray casts (soldiers towards the hero, the rest from the hero ahead), one bolt
// fired from the hero's muzzle, 50 Hz steps on 1/60 s frames, bolts ending on a fixed collider
// they touch (soldiers excepted, as in the game) or when their time is up; the caller sets that
// time so that as many bolts fly as in the game. No scene, no components, no hooks.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace anchor {

inline btVector3 bt(const cs::Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const cs::Quat& q) { return {q.x, q.y, q.z, q.w}; }

inline std::unique_ptr<btCollisionShape> shape_of(const cs::ColliderShape& s) {
    switch (s.kind) {
        case cs::ColliderShape::Kind::box:
            return std::make_unique<btBoxShape>(bt(glm::max(s.size * 0.5f, cs::Vec3(1e-3f))));
        case cs::ColliderShape::Kind::sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-3f));
        case cs::ColliderShape::Kind::capsule:
            if (s.height <= 2.0f * s.radius) return std::make_unique<btSphereShape>(std::max(s.radius, 1e-3f));
            return std::make_unique<btCapsuleShape>(s.radius, s.height - 2.0f * s.radius);
    }
    return nullptr;
}

class Fight {
public:
    // `rays_per_frame`: what the engine's frame casts; `soldiers`: where the soldiers' rays start;
    // `muzzle` and `ahead`: where bolts leave and the way they fly (and the other rays look).
    Fight(cs::Engine& engine, int rays_per_frame, std::vector<cs::Vec3> soldiers, cs::Vec3 muzzle, cs::Vec3 ahead,
          double bolt_life)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          rays_(rays_per_frame),
          soldiers_(std::move(soldiers)),
          hero_(muzzle),
          ahead_(glm::normalize(ahead)),
          bolt_life_(bolt_life) {
        world_.setGravity(btVector3(0, 0, 0));
        // A fixed city: its boxes are worked out once, as the engine does (asleep, never updated).
        world_.setForceUpdateAllAabbs(false);
        for (cs::Collider* c : engine.find_components<cs::Collider>()) {
            if (c->attached_body() || !c->enabled()) continue;  // the bolts: fired anew here
            if (c->layer == 9) continue;                          // the hero: bolts pass through it
            const cs::ColliderShape s = c->world_shape();
            auto object = std::make_unique<btCollisionObject>();
            shapes_.push_back(shape_of(s));
            object->setCollisionShape(shapes_.back().get());
            const cs::SceneObject& o = c->object();
            object->setWorldTransform(btTransform(bt(o.rotation()), bt(o.position() + o.rotation() * s.center)));
            if (c->is_trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A bolt glances off a soldier and flies on; anything else ends it.
            for (const cs::SceneObject* p = &o; p; p = p->parent())
                if (p->compare_tag("Enemy")) object->setUserIndex(passes_bolts);
            object->forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(object.get(), fixed_group, -1);
            fixed_.push_back(std::move(object));
        }
        bolt_shape_ = std::make_unique<btBoxShape>(btVector3(0.125f, 0.125f, 0.6f));
    }

    ~Fight() {
        for (auto& b : bolts_) world_.removeRigidBody(b.body.get());
        for (auto& o : fixed_) world_.removeCollisionObject(o.get());
    }

    void frame() {
        time_ += 1.0 / 60.0;
        fire();
        accumulator_ += 1.0 / 60.0;
        while (accumulator_ + 1e-7 >= 0.02) {
            accumulator_ -= 0.02;
            for (auto& b : bolts_) b.body->setLinearVelocity(bt(ahead_ * 40.0f));
            world_.stepSimulation(0.02f, 0);
            end_touching_bolts();
        }
        while (!bolts_.empty() && bolts_.front().ends <= time_) remove_front();
        cast_rays();
    }

    std::size_t bolts_in_flight() const { return bolts_.size(); }

private:
    static constexpr int fixed_group = 1, bolt_group = 2, passes_bolts = 1;

    struct Bolt {
        std::unique_ptr<btRigidBody> body;
        double ends;
    };

    void fire() {
        btVector3 inertia;
        bolt_shape_->calculateLocalInertia(0.1f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.1f, nullptr, bolt_shape_.get(), inertia);
        const cs::Quat facing = glm::quatLookAt(-ahead_, cs::world_up);
        info.m_startWorldTransform = btTransform(bt(facing), bt(hero_));
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setAngularFactor(0.0f);
        world_.addRigidBody(body.get(), bolt_group, fixed_group);  // bolts pass through one another, as the game's do
        bolts_.push_back({std::move(body), time_ + bolt_life_});
    }

    void end_touching_bolts() {
        hit_.clear();
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* pair[2] = {m->getBody0(), m->getBody1()};
            for (int k = 0; k < 2; ++k)
                if (const btRigidBody* rb = btRigidBody::upcast(pair[k]);
                    rb && rb->getInvMass() > 0.0f && pair[1 - k]->getUserIndex() != passes_bolts)
                    hit_.push_back(rb);
        }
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

    void cast_rays() {
        for (int i = 0; i < rays_; ++i) {
            const bool soldier = i < static_cast<int>(soldiers_.size());
            const cs::Vec3 from = soldier ? soldiers_[static_cast<std::size_t>(i)] : hero_;
            const cs::Vec3 dir = soldier ? glm::normalize(hero_ - from) : ahead_;
            const btVector3 a = bt(from), b = bt(from + dir * 50.0f);
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            world_.rayTest(a, b, cb);
            hits_ += cb.hasHit() ? 1 : 0;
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
    int rays_;
    std::vector<cs::Vec3> soldiers_;
    cs::Vec3 hero_, ahead_;
    double bolt_life_;
    double time_ = 0.0, accumulator_ = 0.0;
    int hits_ = 0;
};

}  // namespace anchor
