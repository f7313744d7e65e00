#include "effects/PerlinNoise.h"

#include <cmath>
#include <utility>

PerlinNoise::PerlinNoise(cs::Random& random) {
    for (float& g : gradients_) g = static_cast<float>(random.range(-256, 256)) / 256.0f;
    for (int i = 0; i < 256; ++i) permutation_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 255; i > 0; --i)
        std::swap(permutation_[static_cast<std::size_t>(i)],
                  permutation_[static_cast<std::size_t>(random.range(0, i + 1))]);
}
