#pragma once

namespace cs {

// The clocks of the run. Game time and frame time are scaled by `time_scale`, a global value
// that keeps its value across scene loads; 0 freezes physics, delayed calls and routine waits.
struct Time {
    double game_time = 0.0;      // scaled seconds since play began
    double unscaled_time = 0.0;  // real seconds since play began
    float frame_delta = 0.0f;    // scaled seconds since the previous frame
    float unscaled_delta = 0.0f;
    float time_scale = 1.0f;
    float fixed_step = 0.02f;  // physics step length, in game time
    bool in_physics_step = false;

    // Frame time as a hook sees it: the fixed step inside a physics-step hook.
    float delta() const { return in_physics_step ? fixed_step : frame_delta; }
};

}  // namespace cs
