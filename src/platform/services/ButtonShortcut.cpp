/*
 * Each frame, turns a virtual button going down into a press of the Button on the same object,
 * provided that Button counts as pressable; an empty key does nothing.
 */
#include "platform/services/ButtonShortcut.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"
#include "platform/ui/Button.h"

namespace cs {

CS_REGISTER(ButtonShortcut) { cls.field("key", &ButtonShortcut::key); }

void ButtonShortcut::on_frame() {
    if (key.empty() || !engine().input().button_down(key)) return;
    if (Button* button = object().get_component<Button>(); button && button->pressable()) button->press();
}

}  // namespace cs
