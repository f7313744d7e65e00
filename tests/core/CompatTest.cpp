/*
 * Checks the number formatting and parsing fallbacks against tables of expected results. Where the
 * library can format floating point itself, the formatter is also compared with std::to_chars on
 * random bit patterns. Texts are compared character for character, since a value that merely reads
 * back equal would not be enough.
 */
#include "platform/core/Compat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace {

// The printf-built shortest text is what the browser build writes into saves and sim output,
// so it must be the text std::to_chars gives.
TEST(CompatTest, shortest_text_by_printf_matches_to_chars_forms) {
    struct Case {
        double value;
        bool as_float;
        const char* text;
    };
    // The shorter of the fixed and exponent forms wins: 1e5 gives "1e+05", five characters against
    // six. A tie goes to the fixed form, as with 0.00012345, where both take ten.
    const Case cases[] = {
        {0.1, true, "0.1"},
        {94.99985, true, "94.99985"},
        {1e20, true, "1e+20"},
        {1e5, false, "1e+05"},
        {123450.0, false, "123450"},
        {123456789.0, false, "123456789"},
        {1e-7, false, "1e-07"},
        {1e-4, false, "1e-04"},
        {0.00012345, false, "0.00012345"},
        {-22531205120.0, true, "-22531205120"},
        {-2.5, false, "-2.5"},
        {1.5e300, false, "1.5e+300"},
        {0.0, false, "0"},
        {-0.0, true, "-0"},
        {1e22, false, "1e+22"},
        {12345.678, false, "12345.678"},
        {0.30000000000000004, false, "0.30000000000000004"},
    };
    for (const Case& c : cases) {
        // The cast picks the float overload, whose shortest text needs only enough digits to tell
        // floats apart.
        const std::string got = c.as_float ? cs::compat::shortest_text_by_printf(static_cast<float>(c.value))
                                           : cs::compat::shortest_text_by_printf(c.value);
        EXPECT_EQ(got, c.text) << c.value;
    }
}

#if !defined(CITYSTRIKE_NO_FLOAT_TO_CHARS)
// Where the library has it, a sweep over every scale checks the fallback against the real thing.
TEST(CompatTest, shortest_text_by_printf_agrees_with_to_chars_over_a_sweep) {
    // The fixed seed repeats the same sweep on every run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values reach every size of exponent. The low 32 bits
        // serve as the float, and patterns that are infinite or not a number are skipped.
        const std::uint64_t bits = random();
        const auto d = cs::compat::bit_cast<double>(bits);
        const auto f = cs::compat::bit_cast<float>(static_cast<std::uint32_t>(bits));
        char buffer[64];
        if (std::isfinite(d)) {
            ASSERT_EQ(cs::compat::shortest_text_by_printf(d),
                      std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, d).ptr));
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(cs::compat::shortest_text_by_printf(f),
                      std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr));
        }
    }
}
#endif

TEST(CompatTest, parse_double_by_strtod_takes_only_the_plain_form) {
    struct Case {
        const char* text;
        std::errc error;
        std::size_t used;
        double value;
    };
    // A leading plus, a leading space and hex are forms strtod itself would take, so the wrapper
    // must refuse them with nothing used. "1e999" is well formed, so all five characters count as
    // used though the value does not fit.
    const Case cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-2", std::errc(), 2, -2.0},
        {".25", std::errc(), 3, 0.25},
        {"1.5x", std::errc(), 3, 1.5},
        {"", std::errc::invalid_argument, 0, 0.0},
        {"+1", std::errc::invalid_argument, 0, 0.0},
        {" 1", std::errc::invalid_argument, 0, 0.0},
        {"0x10", std::errc::invalid_argument, 0, 0.0},
        {"abc", std::errc::invalid_argument, 0, 0.0},
        {"1e999", std::errc::result_out_of_range, 5, 0.0},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        double value = 0.0;
        const auto r = cs::compat::parse_double_by_strtod(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(r.ec, c.error) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(r.ptr - text.data()), c.used) << c.text;
        // The value is checked only on success; the 0.0 in the failing rows is not an expectation.
        if (c.error == std::errc()) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
