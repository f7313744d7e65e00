#include "platform/physics/BoxCollider.h"

#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(BoxCollider) { cls.inherits<Collider>().field("size", &BoxCollider::size); }

ColliderShape BoxCollider::world_shape() const {
    const Vec3 scale = world_scale();
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    s.size = glm::abs(size) * scale;
    s.center = center * scale;
    return s;
}

}  // namespace cs
