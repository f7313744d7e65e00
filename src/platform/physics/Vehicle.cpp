/*
 * Drives a car with Bullet's ray-cast vehicle, whose wheels are rays cast down from the chassis,
 * not bodies. Enabling notes where the wheels rest and puts a rig into the physics world as an
 * action. In each step the rig hands force, brake and steering to Bullet and writes the outcome to
 * `states_`; each frame poses the wheel objects from those states. Disabling drops the rig, which
 * takes itself out of the world.
 */
#include "platform/physics/Vehicle.h"
#include "platform/core/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <numbers>

#include "platform/core/Register.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayShapes.h"

namespace cs {

CS_REGISTER(RaycastVehicle) {
    cls.field("wheels", &RaycastVehicle::wheels)
        .field("steered_wheels", &RaycastVehicle::steered_wheels)
        .field("wheel_radius", &RaycastVehicle::wheel_radius)
        .field("suspension_rest", &RaycastVehicle::suspension_rest)
        .field("suspension_travel", &RaycastVehicle::suspension_travel)
        .field("suspension_stiffness", &RaycastVehicle::suspension_stiffness)
        .field("suspension_compression", &RaycastVehicle::suspension_compression)
        .field("suspension_relaxation", &RaycastVehicle::suspension_relaxation)
        .field("max_suspension_force", &RaycastVehicle::max_suspension_force)
        .field("friction_slip", &RaycastVehicle::friction_slip)
        .field("roll_influence", &RaycastVehicle::roll_influence)
        .field("linear_damping", &RaycastVehicle::linear_damping)
        .field("angular_damping", &RaycastVehicle::angular_damping)
        .field("engine_force", &RaycastVehicle::engine_force)
        .field("brake", &RaycastVehicle::brake)
        .field("steering", &RaycastVehicle::steering);
}

namespace {

// The wheels' rays see what a tyre can stand on: solid colliders, not trigger volumes and not
// the chassis they hang from.
class WheelRays : public btVehicleRaycaster {
public:
    explicit WheelRays(btDiscreteDynamicsWorld& world) : world_(world) {}

    // Set by `build` before the vehicle casts its first ray, and only compared by address.
    const btCollisionObject* chassis = nullptr;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Nearest : btCollisionWorld::ClosestRayResultCallback {
            Nearest(const btVector3& a, const btVector3& b, const btCollisionObject* skip)
                : ClosestRayResultCallback(a, b), skip(skip) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // A ray starts at or near the chassis, so without the first test a wheel could
                // stand on its own car.
                return o != skip && o->hasContactResponse();
            }
            const btCollisionObject* skip;
        };
        Nearest nearest(from, to, chassis);
        ray_test(world_, from, to, nearest);
        if (!nearest.hasHit()) return nullptr;
        result.m_hitPointInWorld = nearest.m_hitPointWorld;
        const btVector3 n = nearest.m_hitNormalWorld;
        // A normal of zero length cannot be normalized, so straight up stands in for it.
        result.m_hitNormalInWorld = n.length2() > 0 ? n.normalized() : btVector3(0, 1, 0);
        // Bullet gets the suspension length from this. With a rest length of 0.3 and a radius of
        // 0.4 the ray is 0.7 long; a hit at 0.9 is 0.63 down, which leaves 0.23 of suspension.
        result.m_distFraction = nearest.m_closestHitFraction;
        // Bullet only asks whether something was hit; the ground it pushes against is fixed.
        return const_cast<btCollisionObject*>(nearest.m_collisionObject);
    }

private:
    btDiscreteDynamicsWorld& world_;
};

}  // namespace

// Bullet's ray-cast vehicle on the chassis body, run as an action inside every physics step. The
// chassis body may go and come back as another (its collider switched off and on), so the rig
// looks it up at each step and builds its vehicle again around a new one.
struct RaycastVehicle::Rig : btActionInterface {
    Rig(RaycastVehicle& owner, PhysicsWorld& physics)
        : owner(owner), physics(physics), world(PhysicsWorldBullet::world(physics)), rays(world) {
        world.addAction(this);
    }
    ~Rig() override { world.removeAction(this); }

    void updateAction(btCollisionWorld*, btScalar step) override {
        const PhysicsBody* body = owner.get_component<PhysicsBody>();
        btRigidBody* now = body && body->enabled() ? PhysicsWorldBullet::dynamic_body(physics, *body) : nullptr;
        // With no dynamic chassis the vehicle goes too, since it points at the old body. The
        // wheels keep their last suspension, steer and spin, so they stay posed as they were.
        if (!now) {
            vehicle.reset();
            chassis = nullptr;
            speed = 0.0f;
            for (WheelState& w : owner.states_) w.on_ground = false;
            return;
        }
        if (now != chassis || !vehicle) build(*now);
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            // The force goes to each wheel, not shared out: 500 on four wheels pushes with 2000 in
            // all.
            vehicle->applyEngineForce(owner.engine_force, i);
            vehicle->setBrake(owner.brake, i);
            if (i < owner.steered_wheels) vehicle->setSteeringValue(glm::radians(owner.steering), i);
        }
        // Casts the rays and applies the forces, so the controls must be set before it and the
        // wheel states read after it.
        vehicle->updateVehicle(step);
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            WheelState& s = owner.states_[static_cast<std::size_t>(i)];
            s.suspension = w.m_raycastInfo.m_suspensionLength;
            s.steer = w.m_steering;
            // Keeps the angle within one turn either way, so that it does not lose precision on a
            // long drive: 7.0 becomes about 0.717.
            s.spin = std::fmod(w.m_rotation, 2.0f * std::numbers::pi_v<float>);
            s.on_ground = w.m_raycastInfo.m_isInContact;
        }
        // From km/h to metres per second: 36 becomes 10.
        speed = vehicle->getCurrentSpeedKmHour() / 3.6f;
    }

    void debugDraw(btIDebugDraw*) override {}

    // Tuning, wheel sizes and damping are read only here, so a change to them waits for the next
    // build; force, brake and steering are read at every step.
    void build(btRigidBody& body) {
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = owner.suspension_stiffness;
        tuning.m_suspensionCompression = owner.suspension_compression;
        tuning.m_suspensionDamping = owner.suspension_relaxation;
        tuning.m_maxSuspensionTravelCm = owner.suspension_travel * 100.0f;
        tuning.m_frictionSlip = owner.friction_slip;
        tuning.m_maxSuspensionForce = owner.max_suspension_force;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, &body, &rays);
        // Right is x, up is y and forward is z.
        vehicle->setCoordinateSystem(0, 1, 2);
        chassis = &body;
        rays.chassis = &body;

        // Wheels hang from points in the chassis body's frame, whose origin is its centre of mass.
        const SceneObject& o = owner.object();
        const Vec3 centre = glm::inverse(o.rotation()) * (from_bt(body.getCenterOfMassPosition()) - o.position());
        for (std::size_t i = 0; i < owner.states_.size(); ++i) {
            const WheelState& s = owner.states_[i];
            // The ray starts one rest length above the wheel's resting place. With rest (0.8, 0.3,
            // 1.2), a rest length of 0.3 and the centre at (0, 0.5, 0), it hangs from (0.8, 0.1,
            // 1.2).
            const Vec3 hang = s.rest + Vec3(0.0f, owner.suspension_rest, 0.0f) - centre;
            btWheelInfo& w =
                vehicle->addWheel(to_bt(hang), btVector3(0, -1, 0), btVector3(-1, 0, 0), owner.suspension_rest,
                                  owner.wheel_radius, tuning, static_cast<std::int32_t>(i) < owner.steered_wheels);
            w.m_rollInfluence = owner.roll_influence;
            // Carries the angle over, so the wheels do not jump when the chassis body is replaced.
            w.m_rotation = s.spin;
        }
        body.setDamping(owner.linear_damping, owner.angular_damping);
    }

    RaycastVehicle& owner;
    PhysicsWorld& physics;
    btDiscreteDynamicsWorld& world;
    // Declared before `vehicle`, which keeps a pointer to it and so must be destroyed first.
    WheelRays rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
    const btRigidBody* chassis = nullptr;
    float speed = 0.0f;
};

RaycastVehicle::RaycastVehicle() = default;
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::on_enable() {
    // Where each wheel sits at rest is where the scene put it; that is kept, since the wheels move.
    if (states_.size() != wheels.size()) {
        // Skipped when enabled again with the same number of wheels: by then they have moved, and
        // their present places would be taken for rest.
        states_.assign(wheels.size(), WheelState{});
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            states_[i].rest = wheels[i]->local_position();
            states_[i].suspension = suspension_rest;
        }
    }
    rig_ = std::make_unique<Rig>(*this, engine().physics());
}

void RaycastVehicle::on_disable() { rig_.reset(); }

void RaycastVehicle::on_frame() { show_wheels(); }

void RaycastVehicle::show_wheels() {
    for (std::size_t i = 0; i < states_.size() && i < wheels.size(); ++i) {
        SceneObject* wheel = wheels[i].get();
        if (!wheel) continue;
        const WheelState& s = states_[i];
        // A compressed spring lifts the wheel: at rest length 0.3 and present length 0.23 it sits
        // 0.07 above its rest.
        wheel->set_local_position(s.rest + Vec3(0.0f, suspension_rest - s.suspension, 0.0f));
        // Spin applies first, about the wheel's own axle, then steering turns the whole; the other
        // way round the steering axis would roll with the wheel.
        wheel->set_local_rotation(glm::angleAxis(s.steer, world_up) * glm::angleAxis(s.spin, world_right));
    }
}

float RaycastVehicle::forward_speed() const {
    // The speed as of the last step; without a vehicle it comes from the body's velocity, and is 0
    // for a kinematic or absent body.
    if (rig_ && rig_->vehicle) return rig_->speed;
    const PhysicsBody* body = get_component<PhysicsBody>();
    return body && !body->is_kinematic ? glm::dot(body->velocity, object().forward()) : 0.0f;
}

int RaycastVehicle::wheels_on_ground() const {
    int n = 0;
    for (const WheelState& w : states_) n += w.on_ground ? 1 : 0;
    return n;
}

}  // namespace cs
