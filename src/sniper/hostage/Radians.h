#pragma once

#include "platform/core/Math.h"

// The rifle's placements and the camera selector build rotations from angles already in radians;
// building them here keeps those values exact instead of going through degrees and back.
// The order is the game's: z about the z axis, then x, then y.
inline cs::Quat rotation_from_radians(const cs::Vec3& radians) {
    return glm::angleAxis(radians.y, cs::world_up) * glm::angleAxis(radians.x, cs::world_right) *
           glm::angleAxis(radians.z, cs::world_forward);
}
