#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Random.h"

// One-dimensional gradient noise: smooth, exactly 0 at every whole number, within [-0.5, 0.5],
// changing on a scale of about one unit, and repeating every 256 units.
class PerlinNoise {
public:
    // Draws a new pattern from `random`: gradients in [-1, 1) in steps of 1/256, and the shuffled
    // order in which the lattice points reach them.
    explicit PerlinNoise(cs::Random& random);

    float noise(float x) const;

private:
    float gradient(int lattice) const { return gradients_[permutation_[static_cast<std::uint8_t>(lattice)]]; }

    std::array<float, 256> gradients_{};
    std::array<std::uint8_t, 256> permutation_{};
};
