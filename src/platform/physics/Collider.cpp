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

void Collider::on_enable() { engine().physics().add(*this); }

void Collider::on_disable() { engine().physics().remove(*this); }

PhysicsBody* Collider::attached_body() const {
    if (body_version_ != object().components_version()) {
        body_ = object().component_ref<PhysicsBody>();
        body_version_ = object().components_version();
    }
    PhysicsBody* body = body_.get();
    return body && body->enabled() ? body : nullptr;
}

Vec3 Collider::world_scale() const {
    Vec3 scale = glm::abs(object().local_scale());
    for (const SceneObject* p = object().parent(); p; p = p->parent()) scale *= glm::abs(p->local_scale());
    return scale;
}

}  // namespace cs
