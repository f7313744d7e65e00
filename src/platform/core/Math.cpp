/*
 * Converts between Euler angles and quaternions, and builds rotations that face a direction.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace cs {

Quat quat_from_euler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, world_right);
    const Quat qy = glm::angleAxis(r.y, world_up);
    const Quat qz = glm::angleAxis(r.z, world_forward);
    return qy * qx * qz;
}

Vec3 euler_from_quat(const Quat& q) {
    // Decompose R = Ry * Rx * Rz; the third row's y entry is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin gives NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis, so z stays 0 and y takes the
        // whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0.0f) w += 360.0f;
        // A tiny negative angle plus 360 can round to 360 itself; it becomes 0 to stay below 360.
        if (w >= 359.9999f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quat look_rotation(const Vec3& direction, const Quat& fallback) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return fallback;
    const Vec3 f = direction / len;
    if (std::abs(glm::dot(f, world_up)) > 0.99999f) return fallback;
    return glm::quatLookAtLH(f, world_up);
}

}  // namespace cs
