#include "app/desktop/Controls.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/Recorder.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/AdOverlay.h"
#include "platform/ui/Button.h"

namespace cs::desktop {

namespace {

constexpr PointerRouter::PointerId mouse_id = PointerRouter::mouse_pointer;
// Below this a stick reads 0; above it the value is not rescaled, so the output jumps from 0 to
// about 0.2.
constexpr float stick_dead_zone = 0.2f;

struct KeyBinding {
    SDL_Keycode key;
    const char* button;
};
// clang-format off
constexpr KeyBinding key_bindings[] = {
    {SDLK_w, "Forward"},     {SDLK_UP, "Forward"},       {SDLK_s, "Back"},        {SDLK_DOWN, "Back"},
    {SDLK_a, "Left"},        {SDLK_d, "Right"},          {SDLK_LEFT, "TurnLeft"}, {SDLK_RIGHT, "TurnRight"},
    {SDLK_e, "Rise"},        {SDLK_PAGEUP, "Rise"},      {SDLK_q, "Sink"},        {SDLK_PAGEDOWN, "Sink"},
    {SDLK_SPACE, "Brake"},   {SDLK_f, "Fire3"},
    // The first-person kit's: look up and down, the scope, a reload.
    {SDLK_PAGEUP, "LookUp"}, {SDLK_PAGEDOWN, "LookDown"}, {SDLK_z, "Zoom"},       {SDLK_r, "Reload"},
};
// clang-format on

// Buttons the shortcuts reach, by object name, in the order they are tried.
constexpr const char* fire_buttons[] = {"FireButton"};

float stick(Sint16 raw) {
    // The clamp is for the negative end: -32768 / 32767 falls just below -1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(v) < stick_dead_zone ? 0.0f : v;
}

}  // namespace

Controls::Controls(World& engine, UiWalker& walker) : engine_(engine), walker_(walker), router_(engine, walker) {
    engine_.input().touch_screen = SDL_GetNumTouchDevices() > 0;
}

void Controls::set_recorder(Recorder* recorder) {
    recorder_ = recorder;
    if (recorder_) recorder_->touch_screen(engine_.input().touch_screen);
}

// Each way the controls reach the game goes through one of these, so that a recording sees it.
void Controls::set_button(const std::string& name, bool down) {
    engine_.input().set_button(name, down);
    if (recorder_) recorder_->key(name, down);
}

void Controls::set_axis(const std::string& name, float value) {
    engine_.input().set_axis(name, value);
    if (recorder_) recorder_->axis(name, value);
}

void Controls::set_touch_screen(bool on) {
    engine_.input().touch_screen = on;
    if (recorder_) recorder_->touch_screen(on);
}

void Controls::route(const char* phase, PointerRouter::PointerId id, float x, float y, bool finger) {
    const Vec2 point{x, screen_.y - y};
    if (recorder_) recorder_->pointer(id, phase, x, y, finger);
    if (phase[0] == 'd')
        router_.down(id, point, finger);
    else if (phase[0] == 'm')
        router_.move(id, point, finger);
    else
        router_.up(id, point, finger);
}

// Null when no such button is found, which makes the shortcuts move on to their next name.
Button* Controls::visible(const char* name, int width, int height) {
    return visible_button_named(walker_, engine_, {static_cast<float>(width), static_cast<float>(height)}, name);
}

void Controls::shortcut_hold(bool down) {
    if (down) {
        if (!fire_held_.expired() || ad_overlay::showing(engine_)) return;
        for (const char* name : fire_buttons)
            if (Button* b = visible(name, static_cast<int>(screen_.x), static_cast<int>(screen_.y))) {
                fire_held_ = b->shared_from_this();
                if (recorder_) recorder_->button("down", b->object().path());
                b->pointer_down();
                return;
            }
        return;
    }
    auto held = fire_held_.lock();
    fire_held_.reset();
    if (!held) return;
    if (recorder_) recorder_->button("up", held->object().path());
    static_cast<Button*>(held.get())->pointer_up();
}

void Controls::shortcut_back() {
    if (ad_overlay::showing(engine_)) return;
    // The top panel's own way out first (Resume on the pause panel); the pause button only
    // while no panel covers it, so Esc never pauses twice.
    if (Button* b = back_button(walker_, engine_, screen_, {"Resume", "Back", "Close", "PauseButton", "QuitMenu"})) {
        if (recorder_) recorder_->button("press", b->object().path());
        b->press();
    }
}

void Controls::key(SDL_Keycode key, bool down, bool repeat, Uint16 mods) {
    if (down && ((key == SDLK_RETURN && (mods & KMOD_ALT)) || key == SDLK_F11)) {
        if (!repeat) toggle_fullscreen_ = true;
        return;
    }
    if (repeat) return;
    // A keyboard in use: key hints instead of touch hints (a phone's back button is Esc).
    if (down && key != SDLK_ESCAPE && key != SDLK_AC_BACK && engine_.input().touch_screen) set_touch_screen(false);
    if (key == SDLK_F3 && down) toggle_debug_view_ = true;
    for (const KeyBinding& b : key_bindings)
        if (b.key == key) set_button(b.button, down);
    // Every key is also a virtual button under its own name ("Space", "Return", "F"...).
    if (const char* name = SDL_GetKeyName(key); name && *name) set_button(name, down);
    if (key == SDLK_SPACE) shortcut_hold(down);
    if (key == SDLK_ESCAPE && down) shortcut_back();
}

void Controls::controller_button(Uint8 button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: shortcut_hold(down); break;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_B:
            if (down) shortcut_back();
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: set_button("Rise", down); break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: set_button("Sink", down); break;
        case SDL_CONTROLLER_BUTTON_Y: set_button("Zoom", down); break;
        case SDL_CONTROLLER_BUTTON_X: set_button("Reload", down); break;
        default: break;
    }
}

void Controls::handle(const SDL_Event& e, int width, int height, float scale) {
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    engine_.input().screen_size = screen_;
    scale_ = scale;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouse_button(e.button, e.type == SDL_MOUSEBUTTONDOWN); break;
        case SDL_MOUSEMOTION: mouse_motion(e.motion); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: finger(e.tfinger, e.type); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0, e.key.keysym.mod); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            controller_device(e.cdevice.which, e.type == SDL_CONTROLLERDEVICEADDED);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: controller_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); break;
        default: break;
    }
}

// Window coordinates run y down; the UI's run y up, in drawable pixels.
Vec2 Controls::ui_point(Sint32 x, Sint32 y) const {
    return {static_cast<float>(x) * scale_, screen_.y - static_cast<float>(y) * scale_};
}

void Controls::mouse_button(const SDL_MouseButtonEvent& e, bool down) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // fingers come as their own events
    if (e.button == SDL_BUTTON_LEFT) {
        mouse_down_ = down;
        route(down ? "down" : "up", mouse_id, static_cast<float>(e.x) * scale_, static_cast<float>(e.y) * scale_,
              false);
    }
    if (e.button == SDL_BUTTON_RIGHT) {  // turns while dragged, and fires the eye ray
        right_held_ = down;
        set_button("Fire3", down);
    }
}

void Controls::mouse_motion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    mouse_ = ui_point(e.x, e.y);
    // The left button's drag goes by the router; the right button drags wherever it is.
    if (right_held_ && !router_.turning(mouse_id)) {
        const float right = static_cast<float>(e.xrel) * scale_, down = static_cast<float>(e.yrel) * scale_;
        if (recorder_) recorder_->drag(right, down);
        router_.add_drag({right, -down});
    }
    // Only a held button's moves reach the router's pointers (hovering is the highlight's).
    if (mouse_down_) route("move", mouse_id, static_cast<float>(e.x) * scale_, static_cast<float>(e.y) * scale_, false);
}

// A finger is a touch for the game and a pointer for the UI, routed as the sim routes one.
void Controls::finger(const SDL_TouchFingerEvent& e, Uint32 type) {
    const float x = e.x * screen_.x, y = e.y * screen_.y;
    const auto id = static_cast<PointerRouter::PointerId>(e.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (!engine_.input().touch_screen) set_touch_screen(true);
        route("down", id, x, y, true);
    } else {
        route(type == SDL_FINGERUP ? "up" : "move", id, x, y, true);
    }
}

// The first controller plugged in plays; pulling it out frees the slot for the next.
void Controls::controller_device(Sint32 which, bool added) {
    if (added) {
        if (!controller_) controller_ = SDL_GameControllerOpen(which);
    } else if (controller_ && SDL_GameControllerFromInstanceID(which) == controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
}

void Controls::begin_frame(int width, int height, double frame_seconds) {
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    router_.begin_frame(frame_seconds);
    // Space or the trigger holding FIRE when a panel came up lets it go.
    if (engine_.input().blocked()) shortcut_hold(false);
    if (controller_) {
        set_axis("Horizontal", stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX)));
        set_axis("Vertical", -stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY)));
        set_axis("Turn", stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX)));
        set_axis("Pitch", -stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY)));
        // The right trigger holds fire like Space.
        const bool trigger = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000;
        if (trigger != trigger_held_) shortcut_hold(trigger);
        trigger_held_ = trigger;
        // The left trigger is the second weapon's, as F and the right mouse button are.
        const bool left = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000;
        if (left != left_trigger_held_) set_button("Fire3", left);
        left_trigger_held_ = left;
    }
    hovered_ = mouse_.x >= 0.0f ? button_at(walker_, engine_, screen_, mouse_) : nullptr;
}

}  // namespace cs::desktop
