/*
 * Turns input into yaw and pitch steps, scales them for zoom, and rebuilds the object's rotation
 * from the resulting angles. Pitch is held within a limit that can depend on the yaw, so the limit
 * is worked out for both the old and the new yaw before the rotation is written.
 */
#include "platform/services/LookController.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Register.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER(LookController) {
    cls.field("turn_speed", &LookController::turn_speed)
        .field("mouse_turn", &LookController::mouse_turn)
        .field("max_pitch", &LookController::max_pitch)
        .field("zoom_reference", &LookController::zoom_reference)
        .field("max_tilt", &LookController::max_tilt);
}

namespace {

// Maps 350 to -10, so that pitch can be compared with limits that lie evenly about level.
float signed_degrees(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// The largest pitch (degrees) at `yaw` whose rotation keeps |x| below `tilt`: for a rotation of
// yaw then pitch, x = cos(yaw / 2) sin(pitch / 2).
float pitch_for_tilt(float yaw, float tilt) {
    const float c = std::abs(std::cos(glm::radians(yaw) * 0.5f));
    // The factor 0.999 keeps the result just inside the tilt, and the floor on c avoids dividing
    // by zero near a yaw of 180 degrees.
    const float s = tilt * 0.999f / std::max(c, 1e-6f);
    // From s = 1 on no pitch can reach the tilt, and asin would be undefined above it. A tilt of
    // 0.3 allows about 34.9 degrees at yaw 0 and about 50 at yaw 90.
    return s >= 1.0f ? 180.0f : glm::degrees(2.0f * std::asin(s));
}

}  // namespace

float LookController::pitch_limit(float yaw) const {
    return max_tilt > 0.0f ? std::min(max_pitch, pitch_for_tilt(yaw, max_tilt)) : max_pitch;
}

void LookController::on_frame() {
    const Input& input = engine().input();
    const float dt = engine().time().delta();
    if (dt <= 0.0f) return;

    // A field of view of 15 over a reference of 60 gives 0.25, which slows keys, stick and mouse
    // alike.
    float scale = 1.0f;
    if (zoom_reference > 0.0f)
        if (const auto* camera = object().get_component<Camera>()) scale = camera->field_of_view / zoom_reference;

    const float yaw_input = std::clamp(input.button_axis("TurnRight", "TurnLeft") + input.button_axis("Right", "Left") +
                                           input.axis("Turn") + input.axis("Horizontal"),
                                       -1.0f, 1.0f);
    const float pitch_input =
        std::clamp(input.button_axis("Forward", "Back") + input.button_axis("LookUp", "LookDown") +
                       input.axis("Pitch") + input.axis("Vertical"),
                   -1.0f, 1.0f);
    const float yaw_turn = (yaw_input * turn_speed * dt + input.axis("Mouse X") * mouse_turn) * scale;
    // Positive pitch looks down, so "up" inputs lower it.
    const float pitch_turn = -(pitch_input * turn_speed * dt + input.axis("Mouse Y") * mouse_turn) * scale;
    // Without a turn the rotation is not rewritten, so a roll the object already has stays until
    // the first turn sets it to zero.
    if (yaw_turn == 0.0f && pitch_turn == 0.0f) return;

    SceneObject& self = object();
    const Vec3 e = self.euler_angles();
    const float old_pitch = signed_degrees(e.x);
    const float yaw = e.y + yaw_turn;
    const float limit_here = pitch_limit(e.y);
    // The new yaw has its own limit, so a turn in yaw alone can also bring the pitch nearer level.
    float limit = pitch_limit(yaw);
    // A view that starts beyond its limits may turn back toward level, never further out.
    if (std::abs(old_pitch) > limit_here) limit = std::max(limit, std::abs(old_pitch));
    const float pitch = std::clamp(old_pitch + pitch_turn, -limit, limit);
    self.set_rotation(quat_from_euler({pitch, yaw, 0.0f}));
}

}  // namespace cs
