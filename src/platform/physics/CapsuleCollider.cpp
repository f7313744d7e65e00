#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(CapsuleCollider) {
    cls.inherits<Collider>().field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

ColliderShape CapsuleCollider::world_shape() const {
    const Vec3 scale = world_scale();
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
    s.height = std::abs(height) * scale.y;
    s.center = center * scale;
    return s;
}

}  // namespace cs
