#pragma once

#include <cmath>

#include "platform/core/Engine.h"

// Running an engine for a while, as every fixture does: whole frames of `dt` (1/60 s unless
// told). `seconds` runs the frames that cover the time, as the sim's `seconds` does.
namespace cs::test {

inline void frames(Engine& engine, int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.step(dt);
}

inline int frames_for(double seconds, double dt = 1.0 / 60.0) {
    return static_cast<int>(std::ceil(seconds / dt - 1e-6));
}

inline void seconds(Engine& engine, double s, double dt = 1.0 / 60.0) { frames(engine, frames_for(s, dt), dt); }

}  // namespace cs::test
