#pragma once

#include <cstdint>
#include <random>

namespace cs {

// The run's one seeded generator, so a run with a given seed repeats exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

    // An integer from `first` up to `second`, the first bound included and the second excluded,
    // in either order: range(0, 3) draws 0, 1 or 2; range(680, 580) draws 581 to 680. Equal
    // bounds give `first`.
    int range(int first, int second) {
        if (first < second) return std::uniform_int_distribution<int>(first, second - 1)(engine_);
        if (first > second) return std::uniform_int_distribution<int>(second + 1, first)(engine_);
        return first;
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
