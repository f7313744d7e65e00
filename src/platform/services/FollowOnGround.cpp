/*
 * Copies the target's x and z each frame and substitutes height for y; target must be set before
 * then.
 */
#include "platform/services/FollowOnGround.h"
#include "platform/core/SceneObject.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(FollowOnGround) { cls.field("target", &FollowOnGround::target).field("height", &FollowOnGround::height); }

void FollowOnGround::on_frame() {
    const Vec3 p = target->position();
    object().set_position({p.x, height, p.z});
}

}  // namespace cs
