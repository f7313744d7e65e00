#pragma once

#include <cstdint>
#include <random>

namespace cs {

// The run's one seeded generator, so a run with a given seed repeats exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

    // An integer in [min, max); min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    // A float in [min, max].
    float range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * value();
    }
    // A float in [0, 1].
    float value() { return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1); }

private:
    std::mt19937_64 engine_;
};

}  // namespace cs
