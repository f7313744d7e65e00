/*
 * Matches each listed object's active flag to the current input mode, at start and again every
 * frame, so a change of mode shows on the next frame.
 */
#include "platform/ui/InputHints.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(InputHints) { cls.field("touch_only", &InputHints::touch_only).field("keys_only", &InputHints::keys_only); }

void InputHints::apply() {
    const bool touch = engine().input().touch_screen;
    // References whose object is gone are skipped, and set_active is called only on a difference,
    // so unchanged frames switch nothing.
    for (const auto& o : touch_only)
        if (SceneObject* shown = o.get(); shown && shown->active_self() != touch) shown->set_active(touch);
    for (const auto& o : keys_only)
        if (SceneObject* shown = o.get(); shown && shown->active_self() == touch) shown->set_active(!touch);
}

}  // namespace cs
