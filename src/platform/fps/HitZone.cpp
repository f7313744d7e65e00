/*
 * Turns a bullet's meeting with one body part into a hit on the target that part belongs to.
 */
#include "platform/fps/HitZone.h"
#include "platform/core/SceneObject.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(HitZone) {
    cls.field("target", &HitZone::target).field("multiplier", &HitZone::multiplier).field("suffix", &HitZone::suffix);
}

// With a multiplier of 1.5, a damage of 25 scales to 37.5 and arrives as 37.
void HitZone::take_bullet(float damage, float hit_force, const Vec3& shot_origin, const Vec3& hit_point) {
    // Cut toward zero, as an integer health takes it.
    const auto scaled = static_cast<std::int32_t>(multiplier * damage);
    target->take_bullet_hit(scaled, object().forward() * hit_force, glm::distance(shot_origin, hit_point), suffix);
}

}  // namespace cs
