/*
 * Checks text taken from UTF-8 to UTF-16 units and back again one unit at a time. The first test
 * covers whole strings, good and broken; the others feed an appender, which remembers a high
 * surrogate until the next unit arrives, so calls for one text must go in order through one
 * appender.
 */
#include "platform/ui/TextUnits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cs {
namespace {

TEST(TextUnits, utf8_reads_as_utf16_units) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string units;
    };
    // Broken input costs one U+FFFD for each part that cannot be read: the cut-off E2 82 is one,
    // the overlong C0 AF two. Some literals are split because a hex escape would swallow a
    // following 5 or b.
    const std::vector<Case> cases = {
        {"empty", "", u""},
        {"ascii", "Go!", u"Go!"},
        {"two-byte letter", "caf\xC3\xA9", u"caf\u00E9"},
        {"three-byte sign",
         "\xE2\x82\xAC"
         "5",
         u"\u20AC5"},
        {"four-byte emoji is a surrogate pair", "a\xF0\x9F\x9A\x80", u"a\U0001F680"},
        {"stray continuation byte",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"truncated sequence at the end", "a\xE2\x82", u"a\uFFFD"},
        {"overlong encoding", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_utf16_units(c.utf8), c.units) << c.what;
}

// Valid UTF-8 after every unit: a surrogate pair shows nothing until its second half.
TEST(TextUnits, appending_units_keeps_the_text_valid) {
    const std::string story = "A\xC3\xA9\xF0\x9F\x9A\x80!";  // A, e-acute, rocket, !
    const std::vector<std::string> shown = {"A", "A\xC3\xA9", "A\xC3\xA9", "A\xC3\xA9\xF0\x9F\x9A\x80",
                                            "A\xC3\xA9\xF0\x9F\x9A\x80!"};
    const std::u16string units = to_utf16_units(story);
    // Five units, as the rocket takes two; the loop indexes shown by unit, so the sizes must
    // agree.
    ASSERT_EQ(units.size(), shown.size());
    std::string text;
    Utf16Appender appender;
    for (std::size_t i = 0; i < units.size(); ++i) {
        appender.append(text, units[i]);
        EXPECT_EQ(text, shown[i]) << "after unit " << i;
        EXPECT_EQ(to_utf16_units(text).find(u'\uFFFD'), std::u16string::npos) << "after unit " << i;
    }
}

TEST(TextUnits, stray_surrogates_show_as_replacement) {
    std::string text;
    Utf16Appender appender;
    appender.append(text, u'\xDC00');  // a low half alone
    appender.append(text, u'\xD83D');  // a high half ...
    appender.append(text, u'x');       // ... that nothing completes
    // The waiting high half becomes its replacement only when x arrives, just before it.
    EXPECT_EQ(text, "\xEF\xBF\xBD\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace cs
