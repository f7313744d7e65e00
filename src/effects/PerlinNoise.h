#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/Random.h"

// One-dimensional gradient noise: smooth, exactly 0 at every whole number, within [-0.5, 0.5],
// changing on a scale of about one unit, and repeating every 256 units.
class PerlinNoise {
public:
    // Draws a new pattern from `random`: gradients in [-1, 1) in steps of 1/256, and the shuffled
    // order in which the lattice points reach them.
    explicit PerlinNoise(cs::Random& random);

    // Inline: the lightning asks for it a few thousand times a frame.
    float noise(float x) const {
        // The floor without a call into the maths library, which the baseline x86-64 makes of it.
        int i = static_cast<int>(x);
        if (static_cast<float>(i) > x) --i;
        const float floor_x = static_cast<float>(i);
        const float r = x - floor_x;
        const float a = r * gradient(i);
        const float b = (r - 1.0f) * gradient(i + 1);
        const float s = r * r * (3.0f - 2.0f * r);
        return a + s * (b - a);
    }

private:
    float gradient(int lattice) const { return gradients_[permutation_[static_cast<std::uint8_t>(lattice)]]; }

    std::array<float, 256> gradients_{};
    std::array<std::uint8_t, 256> permutation_{};
};
