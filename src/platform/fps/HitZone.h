#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/fps/BulletTarget.h"

namespace cs {

// A body part of a target (head, chest, legs): the collider on its object is what a kit gun's
// ray meets, and the zone passes every bullet hit on to the target's health, scaled by its
// multiplier and marked with its suffix (2 for the head).
class HitZone : public Component {
public:
    Ref<BulletTarget> target;
    float multiplier = 1.0f;
    std::int32_t suffix = 0;

    // A bullet of `damage` and `hit_force`, fired from `shot_origin`, met this zone at `hit_point`.
    void take_bullet(float damage, float hit_force, const Vec3& shot_origin, const Vec3& hit_point);
};

}  // namespace cs
