#include "effects/PerlinNoise.h"

#include <cmath>
#include <utility>

PerlinNoise::PerlinNoise(cs::Random& random) {
    for (float& g : gradients_) g = static_cast<float>(random.range(-256, 256)) / 256.0f;
    for (int i = 0; i < 256; ++i) permutation_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 255; i > 0; --i)
        std::swap(permutation_[static_cast<std::size_t>(i)], permutation_[static_cast<std::size_t>(random.range(0, i + 1))]);
}

float PerlinNoise::noise(float x) const {
    const float floor_x = std::floor(x);
    const int i = static_cast<int>(floor_x);
    const float r = x - floor_x;
    const float a = r * gradient(i);
    const float b = (r - 1.0f) * gradient(i + 1);
    const float s = r * r * (3.0f - 2.0f * r);
    return a + s * (b - a);
}
