#include "platform/ui/Button.h"

#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER(Button) {
    cls.field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click)
        .field("on_down", &Button::on_down)
        .field("on_up", &Button::on_up)
        .op("press", &Button::press);
}

namespace {

void run(Engine& engine, const std::vector<Binding>& bindings) {
    // Copy: an action may load a scene or rebuild this button's object.
    const std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) b.invoke(engine);
}

}  // namespace

void Button::pointer_down() {
    if (!pressable()) return;
    held_ = true;
    run(engine(), on_down);
}

void Button::pointer_up() {
    if (!held_) return;
    held_ = false;
    run(engine(), on_up);
}

void Button::click() {
    if (!pressable()) return;
    run(engine(), on_click);
}

void Button::press() {
    pointer_down();
    pointer_up();
    click();
}

}  // namespace cs
