#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER(Collider) {
    cls.field("is_trigger", &Collider::is_trigger)
        .field("center", &Collider::center)
        .field("layer", &Collider::layer)
        .field("ignore_layers", &Collider::ignore_layers);
}

CS_REGISTER(BoxCollider) { cls.inherits<Collider>().field("size", &BoxCollider::size); }

CS_REGISTER(SphereCollider) { cls.inherits<Collider>().field("radius", &SphereCollider::radius); }

CS_REGISTER(CapsuleCollider) {
    cls.inherits<Collider>().field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

void Collider::on_enable() { engine().physics().add(*this); }

void Collider::on_disable() { engine().physics().remove(*this); }

PhysicsBody* Collider::attached_body() const {
    PhysicsBody* body = get_component<PhysicsBody>();
    return body && body->enabled() ? body : nullptr;
}

Vec3 Collider::world_scale() const {
    Vec3 scale = glm::abs(object().local_scale());
    for (const SceneObject* p = object().parent(); p; p = p->parent()) scale *= glm::abs(p->local_scale());
    return scale;
}

ColliderShape BoxCollider::world_shape() const {
    const Vec3 scale = world_scale();
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    s.size = glm::abs(size) * scale;
    s.center = center * scale;
    return s;
}

ColliderShape SphereCollider::world_shape() const {
    const Vec3 scale = world_scale();
    ColliderShape s;
    s.kind = ColliderShape::Kind::sphere;
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    s.center = center * scale;
    return s;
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
