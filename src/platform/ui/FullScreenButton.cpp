/*
 * Turns its own object off at creation when the input reports no full-screen switch, and otherwise
 * leaves it unchanged.
 */
#include "platform/ui/FullScreenButton.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(FullScreenButton) {}

void FullScreenButton::on_create() {
    if (!engine().input().full_screen_switch) object().set_active(false);
}

}  // namespace cs
