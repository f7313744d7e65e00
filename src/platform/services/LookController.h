#pragma once

#include "platform/core/Component.h"

namespace cs {

// Turns its object to look around, as a rifle scope or a head does: yaw about world up, pitch
// about its own right axis, never roll. It reads only virtual input, so a mouse, a finger's
// drag, the keyboard, a game controller or a sim script (`key TurnRight down`) turn it alike:
//   buttons  TurnLeft TurnRight Left Right (yaw), Forward Back LookUp LookDown (pitch up, down)
//   axes     Turn Horizontal (yaw stick), Pitch Vertical (pitch stick, up positive),
//            Mouse X, Mouse Y (mouse or finger drag this frame, up positive)
// Turns in game time, so a paused game holds it still.
class LookController : public Component {
public:
    float turn_speed = 60.0f;  // degrees per second at full key or stick
    float mouse_turn = 3.0f;   // degrees per unit of mouse axis
    float max_pitch = 80.0f;   // degrees above or below level
    // With a camera on the object: turns scale by its field of view over this one, so a zoomed
    // view turns as slowly on the screen as a wide one. 0 leaves turns unscaled.
    float zoom_reference = 0.0f;
    // The largest x component of the object's rotation (a unit quaternion) that a turn may reach;
    // 0 sets no limit. A view guarded by such a test (the rifle's pitch guard at 0.3) stays clear
    // of it. A turn never pushes a rotation that starts beyond the limit further out.
    float max_tilt = 0.0f;

    void on_frame() override;

private:
    float pitch_limit(float yaw) const;
};

}  // namespace cs
