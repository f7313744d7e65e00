#include "platform/services/VirtualButton.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(VirtualButton) {
    cls.field("button", &VirtualButton::button).op("Down", &VirtualButton::Down).op("Up", &VirtualButton::Up);
}

void VirtualButton::Down() {
    if (button.empty()) return;
    held_ = true;
    engine().input().set_button(button, true);
}

void VirtualButton::Up() {
    if (button.empty() || !held_) return;
    held_ = false;
    engine().input().set_button(button, false);
}

// A control hidden under a finger (a panel opened) lets its button go, as the finger would.
void VirtualButton::on_disable() { Up(); }

}  // namespace cs
