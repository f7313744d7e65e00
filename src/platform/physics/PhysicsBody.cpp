/*
 * Reports to the physics world each time a body is switched on or off.
 */
#include "platform/physics/PhysicsBody.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER(PhysicsBody) {
    cls.field("mass", &PhysicsBody::mass)
        .field("use_gravity", &PhysicsBody::use_gravity)
        .field("is_kinematic", &PhysicsBody::is_kinematic)
        .field("freeze_rotation", &PhysicsBody::freeze_rotation)
        .field("velocity", &PhysicsBody::velocity);
}

void PhysicsBody::on_enable() { engine().physics().body_changed(*this); }

void PhysicsBody::on_disable() {
    // The force lives in the component, so one left pending here would still push the body after
    // it is switched on again.
    clear_force();
    engine().physics().body_changed(*this);
}

}  // namespace cs
