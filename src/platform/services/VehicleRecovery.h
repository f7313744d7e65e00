#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// Gets a driven vehicle out of where it got stuck: when the player has held the throttle (either
// way) for `stuck_seconds` and the vehicle has moved less than `progress` in that time (against
// a tree, a wall corner, a kerb it cannot climb), or it has lain on its side or roof for as long,
// it is put back on the road behind it: at the point of its recent track `back_distance` before
// where it stuck, facing the way it drove there, standing still. Where a wall closes the way it
// drove within `clear_ahead` (the end of a T-junction), it is set down `wall_gap` out from that
// wall facing along it, the side toward where `guide` points (the guide over the vehicle, a
// path; without one, the side nearer the way it drove), so the player drives on instead of into
// the wall again. The track keeps points only where it drove upright and at speed, which are on
// the streets. Reads the throttle of the VehicleController on its object; moves in game time, so
// a frozen game never resets it.
class VehicleRecovery : public Component {
public:
    float stuck_seconds = 3.0f;
    float progress = 1.5f;       // metres that count as getting somewhere
    float back_distance = 8.0f;  // how far back along the track it is put
    float track_spacing = 2.0f;  // metres between two kept points of the track
    float track_speed = 3.0f;    // metres per second: slower driving keeps no track
    float lift = 0.3f;           // put down this far above the kept point
    float clear_ahead = 12.0f;   // metres of open road it wants ahead of it when put back
    float wall_gap = 5.0f;       // from a wall it is turned along to the vehicle's middle
    std::string guide;           // path of the object whose forward points the way on; may be empty

    // How many times it was put back (for the HUD and the tests).
    int resets() const { return resets_; }

    void on_start() override;
    void on_frame() override;

private:
    struct Mark {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void keep_track(const Vec3& at, float speed, bool upright);
    void put_back();

    static constexpr std::size_t kept = 32;
    std::array<Mark, kept> track_{};
    std::size_t track_count_ = 0;  // points written so far; the newest at (count - 1) % kept
    Vec3 anchor_{0.0f};            // where the vehicle stood when the present wait began
    float waited_ = 0.0f;          // seconds of throttle (or lying over) since then
    int resets_ = 0;
};

}  // namespace cs
