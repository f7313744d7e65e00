#pragma once

#include <algorithm>

namespace cs::desktop {

// The "Mouse X" (or "Mouse Y") axis for a frame in which a drag moved `pixels` across: the game turns by the
// axis each frame, so the axis is the drag itself, and the cap on a flick is a rate (one unit
// per sixtieth of a second) rather than a per-frame limit, which a slow frame would hit sooner.
inline float drag_turn_axis(float pixels, double frame_seconds) {
    constexpr float pixels_per_unit = 25.0f;
    const float cap = static_cast<float>(std::max(frame_seconds, 0.0) * 60.0);
    return std::clamp(pixels / pixels_per_unit, -cap, cap);
}

}  // namespace cs::desktop
