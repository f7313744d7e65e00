/*
 * Runs a button's bound operations as pointer events arrive and works out the shake shown after a
 * refused press. Down and click need a pressable button, while up needs only an earlier down, so
 * every accepted hold can be released. A refusal records a time, from which shake() derives its
 * offset without any per-frame update.
 */
#include "platform/ui/Button.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <cmath>

namespace cs {

CS_REGISTER(Button) {
    cls.field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click)
        .field("on_down", &Button::on_down)
        .field("on_up", &Button::on_up)
        .field("on_state", &Button::on_state)
        .field("on_refused", &Button::on_refused)
        .op("press", &Button::press);
}

namespace {

void run(World& engine, const std::vector<Binding>& bindings) {
    // Copy: an action may load a scene or rebuild this button's object.
    const std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) b.invoke(engine);
}

void tell_state(World& engine, const std::vector<StateBinding>& bindings, bool state) {
    const std::vector<StateBinding> calls = bindings;
    for (const StateBinding& b : calls) b.invoke(engine, state);
}

}  // namespace

void Button::pointer_down() {
    if (!pressable()) return;
    // Set before the actions run, so an action that asks held() already sees the new state.
    held_ = true;
    run(engine(), on_down);
    tell_state(engine(), on_state, true);
}

void Button::pointer_up() {
    // Tests the hold and not pressable(): a button disabled while held must still send its up and
    // its false state, or whatever it holds would stay on. A second up does nothing.
    if (!held_) return;
    held_ = false;
    run(engine(), on_up);
    tell_state(engine(), on_state, false);
}

void Button::click() {
    if (!pressable()) return;
    run(engine(), on_click);
}

void Button::press() {
    if (!pressable()) {
        refuse();
        return;
    }
    pointer_down();
    pointer_up();
    // click() tests pressable() again, so a down or up action that disables the button suppresses
    // the click.
    click();
}

void Button::refuse() {
    // Only a visible button that cannot be pressed refuses; a hidden one stays silent.
    if (pressable() || !object().active_in_hierarchy()) return;
    refused_at_ = engine().time().unscaled_time;
    run(engine(), on_refused);
}

float Button::shake() const {
    constexpr double length = 0.35;  // seconds
    if (refused_at_ < 0.0) return 0.0f;
    const double t = engine().time().unscaled_time - refused_at_;
    // Outside the 0.35 seconds there is no offset. Inside, the sine makes three full cycles under
    // a linear fade: a twelfth of the way through it peaks at 10 * 11/12, about 9.2.
    if (t < 0.0 || t >= length) return 0.0f;
    // Three swings that die away.
    return static_cast<float>(10.0 * std::sin(t / length * 6.0 * 3.14159265358979) * (1.0 - t / length));
}

}  // namespace cs
