#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace cs {

// One finger on the screen, as a frame sees it. A finger that went down and up between two
// frames still shows for one frame, as ended.
enum class TouchPhase { began, moved, stationary, ended, canceled };
struct Touch {
    int id = 0;
    Vec2 position{0.0f};  // screen pixels, origin at the bottom left
    Vec2 delta{0.0f};     // moved since the previous frame
    TouchPhase phase = TouchPhase::began;
};

// Named virtual buttons ("Fire3", "Jump", ...) and the screen. Changes queue up and take effect
// at the input stage of the next frame, so a whole frame sees one consistent state.
class Input {
public:
    void set_button(const std::string& name, bool down) {
        Queued& q = queued_[name];
        (down ? q.pressed : q.released) = true;
        q.down = down;
    }
    bool button(const std::string& name) const { return !blocked_ && state(name).held; }
    bool button_down(const std::string& name) const { return !blocked_ && state(name).went_down; }
    bool button_up(const std::string& name) const { return !blocked_ && state(name).went_up; }
    // For the front-end's own keys (a frame-time readout), which work under panels too.
    bool button_down_even_blocked(const std::string& name) const { return state(name).went_down; }

    // While a panel (pause, end of mission, an ad) owns the screen, the mission's buttons and axes
    // read as let go: no key, stick or drag under it acts. The front-end sets it before each frame.
    void set_blocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }
    // Two buttons as one axis: +1 while only `positive` is held, -1 while only `negative` is.
    float button_axis(const std::string& positive, const std::string& negative) const {
        return (button(positive) ? 1.0f : 0.0f) - (button(negative) ? 1.0f : 0.0f);
    }

    // Axes in [-1, 1] ("Horizontal", "Vertical", "Mouse X", ...), set by the front-end or the sim.
    void set_axis(const std::string& name, float value) { axes_[name] = value; }
    float axis(const std::string& name) const {
        if (blocked_) return 0.0f;
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }

    // Fingers, reported by the front-end as they come; each frame sees them with their phases.
    void touch_down(int id, Vec2 position) { touch_events_.push_back({id, position, TouchPhase::began}); }
    void touch_move(int id, Vec2 position) { touch_events_.push_back({id, position, TouchPhase::moved}); }
    void touch_up(int id, Vec2 position, bool canceled = false) {
        touch_events_.push_back({id, position, canceled ? TouchPhase::canceled : TouchPhase::ended});
    }
    // The fingers of this frame, in the order they went down.
    const std::vector<Touch>& touches() const { return touches_; }

    Vec2 screen_size{1280.0f, 720.0f};
    // The player plays by touch: on-screen controls and touch hints show, key hints do not. The
    // front-end sets it from the device and from what the player last used.
    bool touch_screen = false;
    // Edges of the screen the device keeps for itself (a notch, rounded corners, a home bar), in
    // screen pixels: the screen's UI lays itself out inside them. The front-end sets them.
    struct Insets {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    } safe_area;
    bool keep_screen_awake = false;
    // The host offers a full-screen switch of its own (the page): full-screen buttons show.
    bool full_screen_switch = false;

    // The input stage of the frame.
    void begin_frame() {
        for (auto& [name, b] : buttons_) b.went_down = b.went_up = false;
        // A key tapped between two frames still shows for one frame, as gone down and up.
        for (const auto& [name, q] : queued_) {
            auto& b = buttons_[name];
            b.went_down = q.pressed && (!b.held || q.released);
            b.went_up = q.released && (b.held || q.pressed);
            b.held = q.down;
        }
        queued_.clear();
        begin_touches();
    }

private:
    struct TouchEvent {
        int id;
        Vec2 position;
        TouchPhase phase;
    };
    void begin_touches() {
        std::erase_if(touches_,
                      [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
        for (Touch& t : touches_) {
            t.phase = TouchPhase::stationary;
            t.delta = Vec2(0.0f);
        }
        for (const TouchEvent& e : touch_events_) {
            Touch* t = nullptr;
            for (Touch& existing : touches_)
                if (existing.id == e.id) t = &existing;
            if (e.phase == TouchPhase::began) {
                if (!t) t = &touches_.emplace_back();
                *t = Touch{e.id, e.position, Vec2(0.0f), TouchPhase::began};
                continue;
            }
            if (!t) continue;  // a finger this frame never saw go down
            t->delta += e.position - t->position;
            t->position = e.position;
            // A finger that began this frame keeps "began" until it lifts.
            if (e.phase != TouchPhase::moved || t->phase != TouchPhase::began) t->phase = e.phase;
        }
        touch_events_.clear();
    }

    struct Button {
        bool held = false, went_down = false, went_up = false;
    };
    const Button& state(const std::string& name) const {
        static const Button none;
        auto it = buttons_.find(name);
        return it == buttons_.end() ? none : it->second;
    }
    std::unordered_map<std::string, Button> buttons_;
    struct Queued {
        bool down = false;
        bool pressed = false;
        bool released = false;
    };
    std::unordered_map<std::string, Queued> queued_;
    std::unordered_map<std::string, float> axes_;
    std::vector<Touch> touches_;
    std::vector<TouchEvent> touch_events_;
    bool blocked_ = false;
};

}  // namespace cs
