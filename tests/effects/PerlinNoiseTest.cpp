/*
 * Samples one-dimensional noise to check its zeros, bounds, smoothness, period and dependence on
 * the random generator it is built from.
 */
#include "effects/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PerlinNoise, zero_at_whole_numbers_bounded_and_smooth) {
    cs::Random random(7);
    const PerlinNoise noise(random);
    for (int i = -600; i <= 600; ++i) EXPECT_EQ(noise.noise(static_cast<float>(i)), 0.0f) << i;

    float lowest = 0.0f;
    float highest = 0.0f;
    float previous = noise.noise(-300.0f);
    // 38400 steps of 1/64 cover -300 to 300, more than two periods of 256. Multiples of 1/64 are
    // exact in float here, so x carries no rounding.
    for (int k = 1; k <= 600 * 64; ++k) {
        const float x = -300.0f + static_cast<float>(k) / 64.0f;
        const float n = noise.noise(x);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        // Continuous, with a slope below 2: a step of 1/64 moves it by little.
        EXPECT_LE(std::abs(n - previous), 2.0f / 64.0f) << x;
        previous = n;
    }
    EXPECT_GE(lowest, -0.5f);
    EXPECT_LE(highest, 0.5f);
    // Noise that stayed nearly flat would pass the bounds above, so it must also reach some height
    // both ways.
    EXPECT_LT(lowest, -0.1f);
    EXPECT_GT(highest, 0.1f);
}

TEST(PerlinNoise, repeats_every_256_units_and_differs_between_instances) {
    cs::Random random(3);
    const PerlinNoise a(random);
    // Built from the same generator after `a` has drawn from it, so its pattern differs.
    const PerlinNoise b(random);
    int differ = 0;
    for (int k = 0; k < 1000; ++k) {
        const float x = static_cast<float>(k) * 0.37f + 0.5f;
        EXPECT_NEAR(a.noise(x), a.noise(x + 256.0f), 1e-4f);
        EXPECT_NEAR(a.noise(-x), a.noise(256.0f - x), 1e-4f);
        if (a.noise(x) != b.noise(x)) ++differ;
    }
    // Leaves room for up to 99 chance matches.
    EXPECT_GT(differ, 900);
}

TEST(PerlinNoise, same_seed_same_pattern) {
    cs::Random r1(11);
    cs::Random r2(11);
    const PerlinNoise a(r1);
    const PerlinNoise b(r2);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(a.noise(static_cast<float>(k) * 0.71f), b.noise(static_cast<float>(k) * 0.71f));
}

}  // namespace
