#pragma once

// Standard library pieces that an older libc++ (the browser build's) lacks: floating-point
// to_chars and from_chars, std::bit_cast, and coroutines outside std::experimental. Where the
// library has them these are the library's own, so the native builds behave as before.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<bit>)
#include <bit>
#endif

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define CITYSTRIKE_NO_FLOAT_TO_CHARS 1
#endif
#if defined(_LIBCPP_VERSION)
#define CITYSTRIKE_NO_FLOAT_FROM_CHARS 1
#endif

namespace cs::compat {

template <class To, class From>
To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

// What std::to_chars(first, last, value) writes for a finite value: the fewest significant
// digits that read back as the same value, in fixed or scientific form, whichever is shorter
// (fixed on a tie). Built on printf for libraries without it; also used to test itself.
template <class T>
std::string shortest_text_by_printf(T value) {
    static_assert(std::is_floating_point_v<T>);
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    constexpr int max_digits = std::is_same_v<T, float> ? 9 : 17;
    char sci[48];
    int digits = 1;
    for (; digits <= max_digits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(sci, nullptr))
                                                : static_cast<T>(std::strtod(sci, nullptr));
        if (back == value) break;
    }
    // sci is [-]D[.DDD]e(+|-)XX: take its digits and exponent.
    const std::string s = sci;
    const bool negative = s[0] == '-';
    const std::size_t e = s.find('e');
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') mantissa += s[i];
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int exponent = std::atoi(s.c_str() + e + 1);
    if (value == 0) return negative ? "-0" : "0";

    std::string scientific = negative ? "-" : "";
    scientific += mantissa[0];
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp_text;

    std::string fixed = negative ? "-" : "";
    const int n = static_cast<int>(mantissa.size());
    if (exponent < 0) {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= n) {
        // A whole number prints all its digits, as %.0f does, not the shortest ones padded.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else {
        fixed += mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                 mantissa.substr(static_cast<std::size_t>(exponent + 1));
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

template <class T>
std::string shortest_text(T value) {
#if defined(CITYSTRIKE_NO_FLOAT_TO_CHARS)
    return shortest_text_by_printf(value);
#else
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
#endif
}

// std::from_chars for a double in its plain form (no leading spaces or '+', no hex), by strtod
// where the library has no floating-point from_chars.
inline std::from_chars_result parse_double_by_strtod(const char* first, const char* last, double& value) {
    const char* start = first;
    if (start != last && *start == '-') ++start;
    const bool plain = start != last && (std::isdigit(static_cast<unsigned char>(*start)) || *start == '.' ||
                                         *start == 'i' || *start == 'I' || *start == 'n' || *start == 'N');
    const bool hex = last - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X');
    if (!plain || hex) return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}

inline std::from_chars_result parse_double(const char* first, const char* last, double& value) {
#if defined(CITYSTRIKE_NO_FLOAT_FROM_CHARS)
    return parse_double_by_strtod(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace cs::compat
