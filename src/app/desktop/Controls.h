#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiLayout.h"

namespace cs {
class World;
class Component;
class Button;
}  // namespace cs

namespace cs::desktop {

class Recorder;

// Turns SDL's events into the game's input: pointers (mouse and fingers) go through the
// PointerRouter the sim's touches also take (ads, UI buttons and sticks, then drags that turn
// and tilt); the right mouse button drags too; keys and a game controller hold virtual buttons
// and axes and work the fire and pause shortcuts.
//   W A S D / arrows   Forward Left Back Right; left and right arrows turn
//   E / Page Up, Q / Page Down   Rise, Sink
//   Space (held)       the fire button, and the vehicle's brake
//   F, right mouse button, a pad's left trigger   the virtual button "Fire3" (the hero's eye ray)
//   Esc                back: the top panel's Resume, Back or Close, else the pause button, or on the
//                      main menu the quit question (QuitMenu, shown where the window may close)
//   F11, Alt+Enter     full screen
//   F3                 the development view (debug lines) on or off
//   F2                 the frame-time readout on or off (read as the virtual button "F2")
class Controls {
public:
    Controls(World& engine, UiWalker& walker);

    // `scale` turns window coordinates into drawable pixels.
    void handle(const SDL_Event& event, int width, int height, float scale);
    // Before each frame of `frame_seconds`: axes from the mouse and sticks since the last one.
    void begin_frame(int width, int height, double frame_seconds);

    const Button* hovered() const { return hovered_; }
    bool fullscreen_requested() {
        const bool r = toggle_fullscreen_;
        toggle_fullscreen_ = false;
        return r;
    }
    bool debug_view_requested() {
        const bool r = toggle_debug_view_;
        toggle_debug_view_ = false;
        return r;
    }
    bool quit_requested() const { return quit_; }
    // Where what the controls do to the game is also written (--record), or none.
    void set_recorder(Recorder* recorder);
    PointerRouter& router() { return router_; }

private:
    Vec2 ui_point(Sint32 x, Sint32 y) const;
    void mouse_button(const SDL_MouseButtonEvent& e, bool down);
    void mouse_motion(const SDL_MouseMotionEvent& e);
    void finger(const SDL_TouchFingerEvent& e, Uint32 type);
    void controller_device(Sint32 which, bool added);
    void set_button(const std::string& name, bool down);
    void set_axis(const std::string& name, float value);
    void set_touch_screen(bool on);
    // A pointer at (x, y) pixels from the top-left corner; phase "down", "move" or "up".
    void route(const char* phase, PointerRouter::PointerId id, float x, float y, bool finger);
    void key(SDL_Keycode key, bool down, bool repeat, Uint16 mods);
    void controller_button(Uint8 button, bool down);
    void shortcut_hold(bool down);
    void shortcut_back();
    Button* visible(const char* name, int width, int height);

    World& engine_;
    UiWalker& walker_;
    PointerRouter router_;
    std::weak_ptr<Component> fire_held_;
    Vec2 mouse_{-1.0f};
    bool right_held_ = false;
    bool trigger_held_ = false;
    bool left_trigger_held_ = false;
    const Button* hovered_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    Vec2 screen_{1280.0f, 720.0f};
    float scale_ = 1.0f;  // window coordinates to drawable pixels
    bool toggle_fullscreen_ = false;
    bool toggle_debug_view_ = false;
    bool quit_ = false;
    bool mouse_down_ = false;
    Recorder* recorder_ = nullptr;
};

}  // namespace cs::desktop
