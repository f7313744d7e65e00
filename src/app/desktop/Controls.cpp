#include "app/desktop/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/AdOverlay.h"
#include "platform/ui/Button.h"

namespace cs::desktop {

namespace {

constexpr PointerRouter::PointerId mouse_id = -1;
constexpr float stick_dead_zone = 0.2f;

struct KeyBinding {
    SDL_Keycode key;
    const char* button;
};
constexpr KeyBinding key_bindings[] = {
    {SDLK_w, "Forward"},     {SDLK_UP, "Forward"},       {SDLK_s, "Back"},        {SDLK_DOWN, "Back"},
    {SDLK_a, "Left"},        {SDLK_d, "Right"},          {SDLK_LEFT, "TurnLeft"}, {SDLK_RIGHT, "TurnRight"},
    {SDLK_e, "Rise"},        {SDLK_PAGEUP, "Rise"},      {SDLK_q, "Sink"},        {SDLK_PAGEDOWN, "Sink"},
    {SDLK_SPACE, "Brake"},   {SDLK_f, "Fire3"},
    // The first-person kit's: look up and down, the scope, a reload.
    {SDLK_PAGEUP, "LookUp"}, {SDLK_PAGEDOWN, "LookDown"}, {SDLK_z, "Zoom"},       {SDLK_r, "Reload"},
};

// Buttons the shortcuts reach, by object name, in the order they are tried.
constexpr const char* fire_buttons[] = {"FireButton"};

float stick(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(v) < stick_dead_zone ? 0.0f : v;
}

}  // namespace

Controls::Controls(Engine& engine, UiWalker& walker) : engine_(engine), walker_(walker), router_(engine, walker) {
    engine_.input().touch_screen = SDL_GetNumTouchDevices() > 0;
}

Button* Controls::visible(const char* name, int width, int height) {
    return visible_button_named(walker_, engine_, {static_cast<float>(width), static_cast<float>(height)}, name);
}

void Controls::shortcut_hold(bool down) {
    if (down) {
        if (!fire_held_.expired() || ad_overlay::showing(engine_)) return;
        for (const char* name : fire_buttons)
            if (Button* b = visible(name, static_cast<int>(screen_.x), static_cast<int>(screen_.y))) {
                fire_held_ = b->shared_from_this();
                b->pointer_down();
                return;
            }
        return;
    }
    auto held = fire_held_.lock();
    fire_held_.reset();
    if (held) static_cast<Button*>(held.get())->pointer_up();
}

void Controls::shortcut_back() {
    if (ad_overlay::showing(engine_)) return;
    // The top panel's own way out first (Resume on the pause panel); the pause button only
    // while no panel covers it, so Esc never pauses twice.
    if (Button* b = back_button(walker_, engine_, screen_, {"Resume", "Back", "Close", "PauseButton"})) b->press();
}

void Controls::key(SDL_Keycode key, bool down, bool repeat, Uint16 mods) {
    if (down && ((key == SDLK_RETURN && (mods & KMOD_ALT)) || key == SDLK_F11)) {
        if (!repeat) toggle_fullscreen_ = true;
        return;
    }
    if (repeat) return;
    // A keyboard in use: key hints instead of touch hints (a phone's back button is Esc).
    if (down && key != SDLK_ESCAPE && key != SDLK_AC_BACK) engine_.input().touch_screen = false;
    if (key == SDLK_F3 && down) toggle_debug_view_ = true;
    for (const KeyBinding& b : key_bindings)
        if (b.key == key) engine_.input().set_button(b.button, down);
    // Every key is also a virtual button under its own name ("Space", "Return", "F"...).
    if (const char* name = SDL_GetKeyName(key); name && *name) engine_.input().set_button(name, down);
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
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: engine_.input().set_button("Rise", down); break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: engine_.input().set_button("Sink", down); break;
        case SDL_CONTROLLER_BUTTON_Y: engine_.input().set_button("Zoom", down); break;
        case SDL_CONTROLLER_BUTTON_X: engine_.input().set_button("Reload", down); break;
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
        case SDL_CONTROLLERDEVICEREMOVED: controller_device(e.cdevice.which, e.type == SDL_CONTROLLERDEVICEADDED); break;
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
        if (down)
            router_.down(mouse_id, ui_point(e.x, e.y), false);
        else
            router_.up(mouse_id, ui_point(e.x, e.y), false);
    }
    if (e.button == SDL_BUTTON_RIGHT) {  // turns while dragged, and fires the eye ray
        right_held_ = down;
        engine_.input().set_button("Fire3", down);
    }
}

void Controls::mouse_motion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    mouse_ = ui_point(e.x, e.y);
    // The left button's drag goes by the router; the right button drags wherever it is.
    if (right_held_ && !router_.turning(mouse_id))
        router_.add_drag({static_cast<float>(e.xrel) * scale_, -static_cast<float>(e.yrel) * scale_});
    router_.move(mouse_id, mouse_, false);
}

// A finger is a touch for the game and a pointer for the UI, routed as the sim routes one.
void Controls::finger(const SDL_TouchFingerEvent& e, Uint32 type) {
    const Vec2 point{e.x * screen_.x, (1.0f - e.y) * screen_.y};
    const auto id = static_cast<PointerRouter::PointerId>(e.fingerId);
    if (type == SDL_FINGERDOWN) {
        engine_.input().touch_screen = true;
        router_.down(id, point, true);
    } else if (type == SDL_FINGERUP) {
        router_.up(id, point, true);
    } else {
        router_.move(id, point, true);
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
    Input& input = engine_.input();
    router_.begin_frame(frame_seconds);
    if (controller_) {
        input.set_axis("Horizontal", stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX)));
        input.set_axis("Vertical", -stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY)));
        input.set_axis("Turn", stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX)));
        input.set_axis("Pitch", -stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY)));
        // The right trigger holds fire like Space.
        const bool trigger = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000;
        if (trigger != trigger_held_) shortcut_hold(trigger);
        trigger_held_ = trigger;
        // The left trigger is the second weapon's, as F and the right mouse button are.
        const bool left = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000;
        if (left != left_trigger_held_) input.set_button("Fire3", left);
        left_trigger_held_ = left;
    }
    hovered_ = mouse_.x >= 0.0f ? button_at(walker_, engine_, screen_, mouse_) : nullptr;
}

}  // namespace cs::desktop
