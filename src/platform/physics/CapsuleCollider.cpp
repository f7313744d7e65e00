/*
 * Describes a capsule to the physics code from its unscaled fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(CapsuleCollider) {
    cls.inherits<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::local_shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.radius = radius;
    s.height = height;
    // Copied without a range check; ColliderShape::scaled clamps it to 0..2, so 7 ends up as 2,
    // the z axis.
    s.axis = direction;
    s.center = center;
    return s;
}

}  // namespace cs
