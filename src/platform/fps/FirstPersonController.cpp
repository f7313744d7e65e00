/*
 * Turns virtual input into a yaw and a pitch and writes them out as the body's rotation and the
 * head's tilt. A frame first adopts a body rotation set from outside, then applies look, walk and
 * sway, and writes the pose last. Walking follows looking, so a step takes this frame's heading.
 * Sway is added only as the head is written and never enters yaw or pitch.
 */
#include "platform/fps/FirstPersonController.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Register.h"
#include "platform/physics/CharacterMover.h"

namespace cs {

CS_REGISTER(FirstPersonController) {
    cls.field("head", &FirstPersonController::head)
        .field("walk_speed", &FirstPersonController::walk_speed)
        .field("turn_speed", &FirstPersonController::turn_speed)
        .field("mouse_look", &FirstPersonController::mouse_look)
        .field("min_pitch", &FirstPersonController::min_pitch)
        .field("max_pitch", &FirstPersonController::max_pitch)
        .field("look_scale", &FirstPersonController::look_scale)
        .field("breath_hold_target", &FirstPersonController::breath_hold_target)
        .field("sway_strength", &FirstPersonController::sway_strength)
        .field("sway_ease", &FirstPersonController::sway_ease)
        .field("sway_degrees", &FirstPersonController::sway_degrees)
        .field("yaw", &FirstPersonController::yaw)
        .field("pitch", &FirstPersonController::pitch)
        .field("gravity", &FirstPersonController::gravity)
        .field("fall_speed", &FirstPersonController::fall_speed);
}

namespace {

// Buttons and stick add up but are held to -1..1, so using both at once gives no more than full
// rate.
float stick(const Input& input, const char* positive, const char* negative, const char* axis) {
    return std::clamp(input.button_axis(positive, negative) + input.axis(axis), -1.0f, 1.0f);
}

// fmod keeps the sign, so -30 needs the added turn to become 330, while 370 simply becomes 10.
float wrap_degrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

}  // namespace

void FirstPersonController::on_start() {
    take_look_from_body();
    write_pose();
}

void FirstPersonController::on_frame() {
    const float dt = engine().time().delta();
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the two, so differences below about 0.16 degrees are ignored.
    if (std::abs(glm::dot(object().rotation(), written_body_)) < 1.0f - 1e-6f) take_look_from_body();
    if (dt > 0.0f) {
        look(dt);
        walk(dt);
        ease_sway(dt);
    }
    // Runs even when dt is 0, so a rotation given while time stands still reaches body and head.
    write_pose();
}

void FirstPersonController::take_look_from_body() {
    const Vec3 f = object().forward();
    yaw = wrap_degrees(glm::degrees(std::atan2(f.x, f.z)));
    // Rounding can carry f.y just past 1, where asin would give NaN.
    pitch = std::clamp(glm::degrees(-std::asin(std::clamp(f.y, -1.0f, 1.0f))), min_pitch, max_pitch);
    body_dirty_ = true;  // the tilt moves from the body to the head
}

void FirstPersonController::look(float dt) {
    const Input& input = engine().input();
    const float keys = turn_speed * dt * look_scale;
    // No dt here: the pointer axis is already this frame's motion, while keys and sticks give a
    // rate.
    const float pointer = mouse_look * look_scale;
    yaw = wrap_degrees(yaw + stick(input, "TurnRight", "TurnLeft", "Turn") * keys + input.axis("Mouse X") * pointer);
    pitch -= stick(input, "LookUp", "LookDown", "Pitch") * keys + input.axis("Mouse Y") * pointer;
    pitch = std::clamp(pitch, min_pitch, max_pitch);
}

void FirstPersonController::walk(float dt) {
    const Input& input = engine().input();
    const float ahead = stick(input, "Forward", "Back", "Vertical");
    const float aside = stick(input, "Right", "Left", "Horizontal");
    const float heading = glm::radians(yaw);
    const Vec3 forward{std::sin(heading), 0.0f, std::cos(heading)};
    const Vec3 right{forward.z, 0.0f, -forward.x};
    Vec3 step = forward * ahead + right * aside;
    if (glm::length(step) > 1.0f) step = glm::normalize(step);  // diagonals no faster
    CharacterMover* mover = get_component<CharacterMover>();
    if (!mover) {
        // Without a mover the player glides on its own height, as a free camera does.
        if (ahead != 0.0f || aside != 0.0f) object().translate(step * walk_speed * dt);
        return;
    }
    // Moves with the fall speed the previous frame left; the update below needs the grounded state
    // this move sets.
    mover->move(step * walk_speed * dt + world_up * (fall_speed * dt));
    fall_speed = mover->grounded ? 0.0f : fall_speed - gravity * dt;
}

void FirstPersonController::ease_sway(float dt) {
    // The clamp stops a long frame from overshooting: at an ease of 1.5, 0.02 s closes 3% of the
    // gap and 0.67 s or more lands on the target.
    sway_strength += (breath_hold_target - sway_strength) * std::clamp(dt * sway_ease, 0.0f, 1.0f);
}

void FirstPersonController::write_pose() {
    // Only what changed is written, so a player standing still stays off the moved list.
    if (yaw != written_yaw_ || body_dirty_) {
        object().set_rotation(glm::angleAxis(glm::radians(yaw), world_up));
        // Read back rather than kept from the computed value, so on_frame compares against what
        // the object itself reports.
        written_body_ = object().rotation();
        written_yaw_ = yaw;
        body_dirty_ = false;
    }
    SceneObject* tilt = head.get();
    if (!tilt) return;
    // Two slow sines of unrelated periods: a drift that never repeats quickly.
    const float t = static_cast<float>(engine().time().game_time);
    const float drift = sway_degrees * sway_strength;
    const float sway_pitch = drift * std::sin(t * 1.1f);
    const float sway_yaw = drift * 1.3f * std::sin(t * 0.7f + 1.0f);
    const Quat tilted = glm::angleAxis(glm::radians(sway_yaw), world_up) *
                        glm::angleAxis(glm::radians(pitch + sway_pitch), world_right);
    if (tilted != tilt->local_rotation()) tilt->set_local_rotation(tilted);
}

}  // namespace cs
