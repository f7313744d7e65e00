/*
 * Keeps a camera clear of surfaces by working along the line from a pivot to its resting place,
 * both in the parent's frame. The ray runs in world units while `distance_` is kept in local
 * units, so `scale` converts between them each frame.
 */
#include "platform/services/FollowCamera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER(FollowCamera) {
    cls.field("pivot", &FollowCamera::pivot)
        .field("margin", &FollowCamera::margin)
        .field("closest", &FollowCamera::closest)
        .field("ease_out", &FollowCamera::ease_out);
}

void FollowCamera::on_start() { rest_ = object().local_position(); }

void FollowCamera::on_frame() {
    SceneObject* parent = object().parent();
    if (!parent) return;
    const Vec3 offset = rest_ - pivot;
    const float full = glm::length(offset);
    if (full < 1e-4f) return;
    const Vec3 from = parent->transform_point(pivot);
    const Vec3 to = parent->transform_point(rest_);
    const Vec3 direction = glm::normalize(to - from);
    const float reach = glm::distance(from, to);
    const float scale = reach / full;  // world units per local unit along the offset

    // With a 5-unit offset spanning 10 world units, scale is 2: a hit at 6.4 less a margin of 0.4
    // allows 3 local units.
    float allowed = full;
    if (auto hit = engine().physics().raycast(from, direction, reach))
        allowed = std::clamp((hit->distance - margin) / scale, std::min(closest, full), full);

    // The negative starting value makes the first frame take its place at once.
    if (distance_ < 0.0f || allowed < distance_) distance_ = allowed;
    else distance_ = std::min(allowed, distance_ + ease_out * engine().time().delta() / scale);
    object().set_local_position(pivot + offset / full * distance_);
}

}  // namespace cs
