/*
 * Registers the sphere collider's radius as a field and describes the collider as a shape, with no
 * scaling applied here.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(SphereCollider) { cls.inherits<Collider>().field("radius", &SphereCollider::radius); }

ColliderShape SphereCollider::local_shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

}  // namespace cs
