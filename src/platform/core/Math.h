#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cs {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

// Axes of the game world: +Y up, +Z forward, +X right.
inline constexpr Vec3 world_up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 world_forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 world_right{1.0f, 0.0f, 0.0f};

// Sums on numbers the progress store or a file gives stop at the ends of the int range: a
// stored 2147483647 plus a reward stays 2147483647 rather than overflowing.
constexpr std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(sum);
}

// A rotation from Euler angles in degrees: z about the z axis, then x, then y.
Quat quat_from_euler(const Vec3& degrees);
// The Euler angles (degrees, each in [0, 360)) of a rotation, inverse of quat_from_euler.
Vec3 euler_from_quat(const Quat& q);
// The rotation whose forward axis points along `direction`, with world up kept up.
// A zero or vertical direction keeps `fallback`.
Quat look_rotation(const Vec3& direction, const Quat& fallback = Quat{1, 0, 0, 0});

}  // namespace cs
