#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A walker's move along the ground, with the same two members a character mover offers
// (`move`, `grounded`), so the first-person player and the close-range enemy can take the
// physics character mover in its place without other changes. A move stops short of a wall
// ahead, climbs up to `step_offset` and lands on the ground under its feet; it does not slide.
// The object's feet are `foot_offset` below its origin.
class GroundMover : public Component {
public:
    float radius = 0.4f;       // how far ahead of the centre a wall stops the walker
    float foot_offset = 0.0f;
    float step_offset = 0.4f;
    bool grounded = false;     // the last move ended standing on something

    // Moves the object by `displacement` as far as the ground and walls let it; returns the
    // displacement made.
    Vec3 move(const Vec3& displacement);

private:
    bool blocked(const Vec3& feet, const Vec3& along) const;
};

}  // namespace cs
