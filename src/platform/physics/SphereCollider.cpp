#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(SphereCollider) { cls.inherits<Collider>().field("radius", &SphereCollider::radius); }

ColliderShape SphereCollider::world_shape() const {
    const Vec3 scale = world_scale();
    ColliderShape s;
    s.kind = ColliderShape::Kind::sphere;
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    s.center = center * scale;
    return s;
}

}  // namespace cs
