#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

class CharacterMover;

// Flies its object: forward, back and sideways along its heading, rising and sinking, turning
// about the vertical axis. It reads only virtual input, so a keyboard, a game controller or a
// sim script (`key Forward down`) fly it alike:
//   buttons  Forward Back Left Right Rise Sink TurnLeft TurnRight
//   axes     Horizontal Vertical (stick, -1..1), Move X Move Y (the on-screen stick: ahead and
//            sideways, a strafe), Turn (stick), Mouse X (a drag or mouse motion this frame)
// Moves in game time, so a paused game holds the hero still. It moves through a CharacterMover
// on its object (one is added when there is none): buildings, roofs and the ground stop it.
class HeroMovement : public Component {
public:
    float speed = 14.0f;        // metres per second, along the ground
    float climb_speed = 9.0f;   // metres per second, up and down
    float turn_speed = 110.0f;  // degrees per second at full stick or key
    // A turn key eases in: it starts at `key_turn_start` of the full rate and climbs along a
    // square curve to it after `key_turn_ease` seconds held, slowly at first, so a tap or a short
    // press turns a few degrees (to aim) without overshooting and a hold still swings round.
    float key_turn_start = 0.1f;
    float key_turn_ease = 0.9f;
    float mouse_turn = 4.0f;  // degrees per unit of mouse axis
    float min_height = 1.5f;
    float max_height = 90.0f;
    float bounds = 190.0f;  // stays within this distance of the origin in x and z

    void on_frame() override;

private:
    CharacterMover& mover();

    Ref<CharacterMover> mover_;
    float key_turn_held_ = 0.0f;  // seconds the turn keys have been held one way
    float key_turn_way_ = 0.0f;
};

}  // namespace cs
