/*
 * Turns its object towards the target's current position anew every frame.
 */
#include "hero/wheretolook.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"

CS_REGISTER(wheretolook) { cls.field("look", &wheretolook::look); }

void wheretolook::on_frame() { object().look_at(look->position()); }
