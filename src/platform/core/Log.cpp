/*
 * Turns text of unknown origin into one bounded, escaped line, and keeps the newest such lines for
 * listeners and later lookup. The cleaning walks the input one UTF-8 sequence at a time, and the
 * decoder's length decides whether a piece is copied or escaped. Writing to the log stores the
 * cleaned line first and hands listeners that stored copy.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>

namespace cs {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when the byte starts none.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if ((c & 0xe0) == 0xc0) {
        n = 2, code = c & 0x1fu, least = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
        n = 3, code = c & 0x0fu, least = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
        n = 4, code = c & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xc0) != 0x80) return 0;
        code = code << 6 | (d & 0x3fu);
    }
    // Only the shortest encoding counts: c0 af would decode to 0x2f, below the 0x80 that two bytes
    // must reach, so it gives 0, as do surrogates and codes past 0x10ffff.
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

void append_hex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int d = digits - 1; d >= 0; --d) out += kHex[(value >> (4 * d)) & 0xf];
}

}  // namespace

std::string printable(std::string_view text, std::size_t limit) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (plain && text.size() <= limit) return std::string(text);
    std::string out;
    out.reserve(std::min(text.size(), limit) + 32);
    std::size_t i = 0;
    std::string piece;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8_length(text, i);
        piece.clear();
        if (n == 0) {
            append_hex(piece, "\\x", c, 2);  // not UTF-8
        } else if (n == 1 && (c < 0x20 || c == 0x7f)) {
            if (c == '\n')
                piece = "\\n";
            else if (c == '\r')
                piece = "\\r";
            else if (c == '\t')
                piece = "\\t";
            else
                append_hex(piece, "\\x", c, 2);
        } else if (n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            append_hex(piece, "\\u", static_cast<unsigned char>(text[i + 1]), 4);  // C1 controls
        } else {
            piece.assign(text.substr(i, n));
        }
        // A piece goes in whole or not at all, so the cut never splits a character or an escape.
        // The limit counts output bytes; the note, added beyond it, counts input bytes left.
        if (out.size() + piece.size() > limit) break;
        out += piece;
        i += n == 0 ? 1 : n;
    }
    if (i < text.size()) out += " [" + std::to_string(text.size() - i) + " more bytes cut]";
    return out;
}

void Log::write(const std::string& line) {
    lines_.push_back(printable(line));
    if (lines_.size() > kept) {
        // The first index moves with the dropped line, so the lines that stay keep their numbers.
        lines_.pop_front();
        ++first_index_;
    }
    for (auto& [id, listener] : listeners_) listener(lines_.back());
}

int Log::add_listener(Listener listener) {
    listeners_.emplace_back(next_listener_, std::move(listener));
    return next_listener_++;
}

void Log::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace cs
