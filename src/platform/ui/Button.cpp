/*
 * Registers the button's fields and its press operation, and turns pointer events into calls of
 * the bound operations. The held flag links down to up: an up without an accepted down does
 * nothing, and on_state hears each change after on_down or on_up has run.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER(Button) {
    cls.field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click)
        .field("on_down", &Button::on_down)
        .field("on_up", &Button::on_up)
        .field("on_state", &Button::on_state)
        .op("press", &Button::press);
}

namespace {

void run(Engine& engine, const std::vector<Binding>& bindings) {
    // Copy: an action may load a scene or rebuild this button's object.
    const std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) b.invoke(engine);
}

void tell_state(Engine& engine, const std::vector<StateBinding>& bindings, bool state) {
    const std::vector<StateBinding> calls = bindings;
    for (const StateBinding& b : calls) b.invoke(engine, state);
}

}  // namespace

void Button::pointer_down() {
    if (!pressable()) return;
    held_ = true;
    run(engine(), on_down);
    tell_state(engine(), on_state, true);
}

void Button::pointer_up() {
    // Tests held_, not pressable(), so a button disabled while held still gets its release and its
    // false state.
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
    pointer_down();
    pointer_up();
    // click() tests pressable() again, so a down or up action that disables the button also stops
    // its click.
    click();
}

}  // namespace cs
