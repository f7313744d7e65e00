#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// Walks and looks for a first-person player. The body turns about the vertical axis and walks
// along its heading; `head` (the camera's object) tilts up and down. It reads only virtual input,
// so keys, a game controller, a mouse, a finger's drag or a sim script drive it alike:
//   buttons  Forward Back Left Right (walk), TurnLeft TurnRight LookUp LookDown (look)
//   axes     Horizontal Vertical (walk stick), Turn Pitch (look stick, up positive),
//            Mouse X, Mouse Y (pointer motion this frame, up positive)
// The aim sways by `sway_strength`, which eases toward `breath_hold_target` (0: no sway).
// With a CharacterMover on its object it walks on the ground, is stopped by walls and falls off
// edges; without one it glides at its own height.
// A rotation given to the body from outside (a spawn point) becomes the look, tilt included.
class FirstPersonController : public Component {
public:
    Ref<SceneObject> head;
    float walk_speed = 4.0f;   // metres per second
    float turn_speed = 80.0f;  // degrees per second at full key or stick
    float mouse_look = 3.0f;   // degrees per unit of pointer axis
    float min_pitch = -70.0f;  // pitch is the head's Euler x: negative looks up
    float max_pitch = 70.0f;
    float look_scale = 1.0f;  // a scope slows the look to its narrower view
    float breath_hold_target = 1.0f;
    float sway_strength = 1.0f;
    float sway_ease = 1.5f;     // fraction of the way to the target per second
    float sway_degrees = 1.5f;  // how far the aim drifts at strength 1
    float yaw = 0.0f;           // degrees about the vertical, read back for tests and HUDs
    float pitch = 0.0f;
    float gravity = 20.0f;  // with a character mover on the object: a step off a roof falls
    float fall_speed = 0.0f;

    void on_start() override;
    void on_frame() override;

private:
    void take_look_from_body();
    void look(float dt);
    void walk(float dt);
    void ease_sway(float dt);
    void write_pose();

    Quat written_body_{1.0f, 0.0f, 0.0f, 0.0f};  // the body's rotation as last written here
    float written_yaw_ = 0.0f;
    bool body_dirty_ = true;
};

}  // namespace cs
