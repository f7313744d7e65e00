/*
 * Describes a box to the physics code in the object's own units; world_shape applies the scale
 * afterwards.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(BoxCollider) { cls.inherits<Collider>().field("size", &BoxCollider::size); }

ColliderShape BoxCollider::local_shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    s.size = size;
    s.center = center;
    return s;
}

}  // namespace cs
