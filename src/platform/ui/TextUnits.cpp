/*
 * Converts between UTF-8 and UTF-16 units, putting U+FFFD in place of malformed input. One
 * direction decodes a whole string at once; the other takes single units and holds a high
 * surrogate between calls, so a text being built needs the same appender throughout.
 */
#include "platform/ui/TextUnits.h"

namespace cs {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_high(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at `i`, moving `i` past it; ill-formed input gives U+FFFD and skips the
// longest bad prefix (the Unicode "maximal subpart" rule).
char32_t decode_one(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2, cp = lead & 0x0F;
        // The narrowed ranges refuse overlong forms after E0 and F0, and values above U+10FFFF
        // after F4.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3, cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return replacement;
    }
    for (int k = 0; k < length; ++k) {
        if (i >= s.size()) return replacement;
        const unsigned char b = byte(i);
        const unsigned char lo = k == 0 ? low : 0x80, hi = k == 0 ? high : 0xBF;
        // The offending byte is not consumed, so it starts the next character: E2 82 41 gives one
        // U+FFFD and then "A".
        if (b < lo || b > hi) return replacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

std::u16string to_utf16_units(std::string_view utf8) {
    std::u16string out;
    // The byte count is enough room: a four-byte sequence yields two units, and anything shorter
    // yields one.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = decode_one(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its top bits give D83D and its low ten bits DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Does not test for surrogates or for values past U+10FFFF, so callers must pass a valid code
// point. As an example, U+00E9 becomes C3 A9.
void append_utf8(std::string& text, char32_t cp) {
    if (cp < 0x80) {
        text += static_cast<char>(cp);
    } else if (cp < 0x800) {
        text += static_cast<char>(0xC0 | (cp >> 6));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        text += static_cast<char>(0xE0 | (cp >> 12));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (cp >> 18));
        text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void Utf16Appender::append(std::string& text, char16_t unit) {
    // Zero can mean "nothing waiting" because no high surrogate is zero.
    if (pending_ != 0) {
        const char16_t high = pending_;
        pending_ = 0;
        if (is_low(unit)) {
            append_utf8(text, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{unit} - 0xDC00));
            return;
        }
        // The current unit is still handled below: D83D followed by "A" gives U+FFFD and "A", and
        // a second high surrogate waits in its turn.
        append_utf8(text, replacement);  // a high surrogate that nothing completed
    }
    if (is_high(unit)) {
        pending_ = unit;
    } else if (is_low(unit)) {
        append_utf8(text, replacement);
    } else {
        append_utf8(text, unit);
    }
}

}  // namespace cs
