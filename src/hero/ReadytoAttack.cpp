/*
 * Overwrites the stored distance every frame with the straight-line distance between the two
 * objects' current positions.
 */
#include "hero/ReadytoAttack.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"

CS_REGISTER(ReadytoAttack) { cls.field("player", &ReadytoAttack::player).field("distance", &ReadytoAttack::distance); }

void ReadytoAttack::on_frame() { distance = glm::distance(object().position(), player->position()); }
