#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

namespace cs {

// Named virtual buttons ("Fire3", "Jump", ...) and the screen. Changes queue up and take effect
// at the input stage of the next frame, so a whole frame sees one consistent state.
class Input {
public:
    void set_button(const std::string& name, bool down) { queued_[name] = down; }
    bool button(const std::string& name) const { return state(name).held; }
    bool button_down(const std::string& name) const { return state(name).went_down; }
    bool button_up(const std::string& name) const { return state(name).went_up; }

    // Axes in [-1, 1] ("Horizontal", "Vertical", "Mouse X", ...), set by the front-end or the sim.
    void set_axis(const std::string& name, float value) { axes_[name] = value; }
    float axis(const std::string& name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }

    Vec2 screen_size{1280.0f, 720.0f};
    bool keep_screen_awake = false;

    // The input stage of the frame.
    void begin_frame() {
        for (auto& [name, b] : buttons_) b.went_down = b.went_up = false;
        for (const auto& [name, down] : queued_) {
            auto& b = buttons_[name];
            if (down && !b.held) b.went_down = true;
            if (!down && b.held) b.went_up = true;
            b.held = down;
        }
        queued_.clear();
    }

private:
    struct Button {
        bool held = false, went_down = false, went_up = false;
    };
    const Button& state(const std::string& name) const {
        static const Button none;
        auto it = buttons_.find(name);
        return it == buttons_.end() ? none : it->second;
    }
    std::unordered_map<std::string, Button> buttons_;
    std::unordered_map<std::string, bool> queued_;
    std::unordered_map<std::string, float> axes_;
};

}  // namespace cs
