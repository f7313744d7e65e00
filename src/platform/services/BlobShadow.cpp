/*
 * Keeps this object on the surface below its parent, smaller the higher the parent is, and shrinks
 * it to almost nothing when the ray hits nothing within reach.
 */
#include "platform/services/BlobShadow.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER(BlobShadow) {
    cls.field("size", &BlobShadow::size).field("reach", &BlobShadow::reach).field("lift", &BlobShadow::lift);
}

void BlobShadow::on_frame() {
    SceneObject* parent = object().parent();
    if (!parent) return;
    const Vec3 from = parent->position() + Vec3(0.0f, 0.3f, 0.0f);
    QueryFilter filter;
    filter.ignore = parent;              // its own colliders, and this object's
    filter.ignore_moving_bodies = true;  // bolts, shells and ragdolls flying past
    const auto hit = engine().physics().raycast(from, Vec3(0.0f, -1.0f, 0.0f), reach, filter);
    // Dividing by this cancels the parent's scale; the lower bound prevents a division by zero.
    const Vec3 parent_scale = glm::max(glm::abs(parent->lossy_scale()), Vec3(1e-4f));
    if (!hit) {
        object().set_local_scale(Vec3(1e-4f) / parent_scale);  // nothing under it: no shadow
        return;
    }
    // Takes off the 0.3 by which the ray starts above the parent.
    const float height = std::max(hit->distance - 0.3f, 0.0f);
    // With size 1, reach 4 and height 2 this gives 0.75.
    const float across = size * std::clamp(1.0f - 0.5f * height / reach, 0.3f, 1.0f);
    object().set_position(hit->point + Vec3(0.0f, lift, 0.0f));
    object().set_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    object().set_local_scale(Vec3(across) / parent_scale);
}

}  // namespace cs
