/*
 * Checks which integers a range can draw by gathering many results in an ordered set and comparing
 * its ends and size with a table.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every value a range can give, over enough draws to see each of a few hundred.
std::set<int> draws(int first, int second) {
    cs::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) seen.insert(random.range(first, second));
    return seen;
}

TEST(Random, integer_ranges_include_the_first_bound_and_exclude_the_second_in_either_order) {
    struct Case {
        int first, second, lowest, highest;
    };
    // Reversed bounds still include the first: 680, 580 gives 581 to 680. Equal bounds give that
    // one value.
    const Case cases[] = {
        {0, 3, 0, 2}, {-34, 67, -34, 66}, {680, 580, 581, 680}, {1, 0, 1, 1}, {5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.second);
        const std::set<int> seen = draws(c.first, c.second);
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        // With both ends matched, a smaller set means a gap: -34 to 66 needs 101 values.
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1) << "every value between is drawn";
    }
}

}  // namespace
