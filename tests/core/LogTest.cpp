// Log and error text: nothing written into it can start a forged line, move a terminal's cursor
// or make a line of megabytes.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Printable, escapes_what_could_forge_a_line_and_keeps_the_rest) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text, / and \\ too", "plain text, / and \\ too"},
        {"campaign x\nlog: FORGED", "campaign x\\nlog: FORGED"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31mred\x1b[0m\x07", "\\x1b[31mred\\x1b[0m\\x07"},
        {"del\x7f", "del\\x7f"},
        {"next line\xc2\x85"
         "c1 csi\xc2\x9b",
         "next line\\u0085c1 csi\\u009b"},
        {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"},
        {"lone \xff, cut \xe2\x9c, surrogate \xed\xa0\x80", "lone \\xff, cut \\xe2\\x9c, surrogate \\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cs::printable(c.text), c.shown);
    }
}

TEST(Printable, a_long_line_is_cut_with_a_note_of_what_was_cut) {
    const std::string shown = cs::printable(std::string(100000, 'x'));
    EXPECT_EQ(shown, std::string(cs::kMaxLineBytes, 'x') + " [" + std::to_string(100000 - cs::kMaxLineBytes) +
                         " more bytes cut]");
    // An escape or a character is never split by the cut.
    EXPECT_EQ(cs::printable("ab\n\xc3\xa9", 3), "ab [3 more bytes cut]");
    EXPECT_EQ(cs::printable("abc\xc3\xa9", 4), "abc [2 more bytes cut]");
}

TEST(Printable, the_log_keeps_and_hands_on_printable_lines) {
    cs::Log log;
    std::string heard;
    log.add_listener([&](const std::string& line) { heard = line; });
    log.write("progress store /data\ncitystrike: FORGED is damaged");
    EXPECT_EQ(heard, "progress store /data\\ncitystrike: FORGED is damaged");
    EXPECT_EQ(log.line(0), heard);
}

}  // namespace
