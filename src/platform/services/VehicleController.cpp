/*
 * Turns the player's controls into engine force, brake and steering angle for the vehicle on the
 * same object. At start it looks up the on-screen arrow fields by name, and each physics step then
 * reads them together with buttons and sticks. Throttle and steering are settled first, then the
 * vehicle's present speed decides whether the throttle pushes or brakes and how far the wheels may
 * turn.
 */
#include "platform/services/VehicleController.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/physics/Vehicle.h"

namespace cs {

CS_REGISTER(VehicleController) {
    cls.field("arrows", &VehicleController::arrows)
        .field("arrows_class", &VehicleController::arrows_class)
        .field("engine_force", &VehicleController::engine_force)
        .field("reverse_force", &VehicleController::reverse_force)
        .field("brake_force", &VehicleController::brake_force)
        .field("rolling_brake", &VehicleController::rolling_brake)
        .field("max_speed", &VehicleController::max_speed)
        .field("max_reverse_speed", &VehicleController::max_reverse_speed)
        .field("max_steer", &VehicleController::max_steer)
        .field("steer_at_max_speed", &VehicleController::steer_at_max_speed)
        .field("steer_rate", &VehicleController::steer_rate);
}

namespace {

// The order must match arrow_names, since these values index the fields that on_start finds in
// that order.
enum Arrow : std::size_t { up, down, left, right };
constexpr const char* arrow_names[] = {"up", "down", "left", "right"};
constexpr float rolling = 0.5f;  // m/s: slower than this counts as stopped when choosing brake or reverse

float pressed(bool held) { return held ? 1.0f : 0.0f; }

}  // namespace

void VehicleController::on_start() {
    // The arrows are optional: without them arrow() answers false and the other controls still
    // work. Once they are set, a missing component or bool field throws.
    if (!arrows) return;
    Component* source = arrows->find_component(arrows_class);
    if (!source)
        throw PlatformError("VehicleController: \"" + arrows->path() + "\" has no " + arrows_class + " for the arrows");
    for (std::size_t i = 0; i < arrow_fields_.size(); ++i) {
        const FieldInfo* f = source->info().field(arrow_names[i]);
        if (!f || f->kind != "bool")
            throw PlatformError("VehicleController: " + arrows_class + " has no bool field \"" + arrow_names[i] + "\"");
        arrow_fields_[i] = f;
    }
    // Set only after all four fields have been found, so arrow() does not read through a
    // half-filled table.
    arrow_source_ = source->ref_to<Component>();
}

bool VehicleController::arrow(std::size_t which) const {
    const FieldInfo* f = arrow_fields_[which];
    Component* source = arrow_source_.get();
    return f && source && f->get(*source).as_bool();
}

void VehicleController::on_physics_step() {
    const Input& in = engine().input();
    // A button and its arrow held together count once, and opposite ways cancel out; the stick is
    // added before the clamp.
    throttle_ = std::clamp(
        pressed(in.button("Forward") || arrow(up)) - pressed(in.button("Back") || arrow(down)) + in.axis("Vertical"),
        -1.0f, 1.0f);
    steer_ = std::clamp(pressed(in.button("Right") || in.button("TurnRight") || arrow(right)) -
                            pressed(in.button("Left") || in.button("TurnLeft") || arrow(left)) + in.axis("Horizontal"),
                        -1.0f, 1.0f);

    RaycastVehicle& v = require_component<RaycastVehicle>();
    const float speed = v.forward_speed();
    // Both are cleared on each step, so the force or brake of an earlier step does not linger when
    // another branch is taken.
    v.engine_force = 0.0f;
    v.brake = 0.0f;
    // The brake button wins over any throttle.
    if (in.button("Brake")) {
        v.brake = brake_force;
    } else if (throttle_ > 0.0f) {
        // At -3 m/s full throttle brakes; once the speed is no longer below -0.5 the engine
        // pushes. At max_speed or more neither acts and the vehicle coasts.
        if (speed < -rolling)
            v.brake = brake_force * throttle_;
        else if (speed < max_speed)
            v.engine_force = engine_force * throttle_;
    } else if (throttle_ < 0.0f) {
        // Throttle is negative here, so it is negated for the brake but kept as it is for the
        // engine, which then pushes backward.
        if (speed > rolling)
            v.brake = brake_force * -throttle_;
        else if (speed > -max_reverse_speed)
            v.engine_force = reverse_force * throttle_;
    } else {
        v.brake = rolling_brake;
    }

    const float fast = std::clamp(std::abs(speed) / max_speed, 0.0f, 1.0f);
    // With the defaults, 10 m/s is half of max_speed, so full steering asks for 30 - 21 * 0.5 =
    // 19.5 degrees. max_speed must be above zero, since it divides.
    const float wanted = steer_ * (max_steer + (steer_at_max_speed - max_steer) * fast);
    const float step = steer_rate * engine().time().delta();
    // Moves on from the vehicle's own angle by at most one step, so releasing the key also
    // straightens the wheels gradually. A delta of 0.02 s allows 3 degrees.
    v.steering += std::clamp(wanted - v.steering, -step, step);
}

}  // namespace cs
