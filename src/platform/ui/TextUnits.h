#pragma once

#include <string>
#include <string_view>

namespace cs {

// UI texts are UTF-8; players count letters the way phone text engines do, in 16-bit units
// (UTF-16 code units). These turn one into the other.

// The UTF-16 units of a UTF-8 text. Ill-formed bytes read as U+FFFD, one per bad sequence.
std::u16string to_utf16_units(std::string_view utf8);

// Appends one UTF-16 unit to a UTF-8 text. A high surrogate has no character of its own: it
// waits in `pending` and comes out with the low surrogate that completes it, so the text is
// valid UTF-8 after every call. A stray surrogate shows as U+FFFD.
class Utf16Appender {
public:
    void append(std::string& text, char16_t unit);

private:
    char16_t pending_ = 0;
};

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& text, char32_t code_point);

}  // namespace cs
