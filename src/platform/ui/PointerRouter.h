#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/ui/UiLayout.h"

namespace cs {

class World;
class Component;
class Button;

// The "Mouse X" (or "Mouse Y") axis for a frame in which a drag moved `pixels` across: the game turns by the
// axis each frame, so the axis is the drag itself, and the cap on a flick is a rate (one unit
// per sixtieth of a second) rather than a per-frame limit, which a slow frame would hit sooner.
inline float drag_turn_axis(float pixels, double frame_seconds) {
    constexpr float pixels_per_unit = 25.0f;
    const float cap = static_cast<float>(std::max(frame_seconds, 0.0) * 60.0);
    return std::clamp(pixels / pixels_per_unit, -cap, cap);
}

// Where a pointer (a finger, or the mouse's left button) goes, for the window and the sim alike:
// an ad up takes it first; then the UI's hit test, where the topmost image or button under the
// point decides, so a panel shields what lies under it; a button there is held down by that
// pointer and clicked when it comes up over it again; a movement stick there follows it; on the
// open view it drags, turning ("Mouse X") and tilting ("Mouse Y"). Fingers are also the game's
// touches. Points are screen pixels, origin bottom-left (y up).
class PointerRouter {
public:
    using PointerId = std::int64_t;
    static constexpr PointerId mouse_pointer = -1;  // the mouse's left button; fingers count from 0

    PointerRouter(World& engine, UiWalker& walker) : engine_(engine), walker_(walker) {}

    void down(PointerId id, Vec2 point, bool finger);
    void move(PointerId id, Vec2 point, bool finger);
    void up(PointerId id, Vec2 point, bool finger, bool canceled = false);
    // Turning pixels from elsewhere (the right mouse button held).
    void add_drag(Vec2 pixels) { drag_ += pixels; }
    bool turning(PointerId id) const;

    // Before each frame of `frame_seconds`: the drag since the last one as the turn axes, and
    // whether a panel or an ad owns the input this frame (Input::set_blocked); buttons held under
    // a panel are let go.
    void begin_frame(double frame_seconds);

    // Lays the screen's canvases out for the screen as it is now (Input::screen_size): inside the
    // device's safe area (Input::safe_area), beside a banner's strip.
    void lay_out();

private:
    struct Pointer {
        bool active = false;
        PointerId id = 0;
        std::weak_ptr<Component> button;
        std::weak_ptr<Component> stick;
        bool turning = false;
        Vec2 last{0.0f};
    };
    Pointer* find(PointerId id);
    Vec2 screen() const;

    World& engine_;
    UiWalker& walker_;
    std::array<Pointer, 10> pointers_;
    Vec2 drag_{0.0f};
};

}  // namespace cs
