/*
 * Enters a collider into the physics world while it is enabled, finds the body on its object and
 * converts shapes to world units.
 */
#include "platform/physics/Collider.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Register.h"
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
    // The version starts at the largest value so that the first call looks the body up. Whether it
    // is enabled is tested on every call, outside the cache.
    if (body_version_ != object().components_version()) {
        body_ = object().component_ref<PhysicsBody>();
        body_version_ = object().components_version();
    }
    PhysicsBody* body = body_.get();
    return body && body->enabled() ? body : nullptr;
}

ColliderShape ColliderShape::scaled(const Vec3& scale) const {
    ColliderShape s = *this;
    switch (kind) {
        case Kind::box: s.size = glm::abs(size) * scale; break;
        case Kind::sphere: s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z}); break;
        case Kind::capsule:
            s.axis = std::clamp(axis, 0, 2);
            // The radius follows the larger of the two scales across the axis, keeping the section
            // round: upright, radius 0.5 and height 2 under scale (2, 3, 1) become 1 and 6.
            s.radius = std::abs(radius) * std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
            s.height = std::abs(height) * scale[s.axis];
            break;
    }
    s.center = center * scale;
    return s;
}

Vec3 Collider::world_scale() const { return object().lossy_scale(); }

}  // namespace cs
