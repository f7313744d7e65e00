/*
 * Drives the script that types a text out piece by piece, counting exact frames between the
 * pieces. Typewriter puts the label under an inactive panel, so the typing begins only when a test
 * activates the panel, and the first piece is handled within that call. The frame length is a
 * power of two, so adding up eight of them gives 0.125 s with no rounding.
 */
#include "shell/UiTextAnimatorScript.h"

#include <gtest/gtest.h>

#include "Steps.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

// 64 frames a second: a 0.125 s wait is exactly 8 frames.
constexpr double frame = 1.0 / 64.0;

struct Typewriter {
    cs::Engine engine;
    cs::SceneObject* panel = nullptr;
    cs::Text* text = nullptr;

    explicit Typewriter(const std::string& story) {
        panel = &engine.create_object("Panel");
        // The panel is switched off before the script is added below it, otherwise the typing
        // could begin before the test is ready.
        panel->set_active(false);
        cs::SceneObject& label = engine.create_object("Story", panel);
        text = &label.add_component<cs::Text>();
        text->text = story;
        label.add_component<UiTextAnimatorScript>();
    }
    void frames(int n) { cs::test::frames(engine, n, frame); }
};

TEST(UiTextAnimatorScript, waits_for_its_panel_and_reveals_a_unit_every_eighth_of_a_second) {
    Typewriter t("Go now");
    t.frames(20);
    EXPECT_EQ(t.text->text, "Go now") << "an inactive panel keeps its text";

    t.panel->set_active(true);
    EXPECT_EQ(t.text->text, "G") << "the first unit shows at once";
    const char* expected[] = {"Go", "Go ", "Go n", "Go no", "Go now"};
    for (const char* shown : expected) {
        // Seven frames are 0.109 s, still short of the wait; the eighth reaches 0.125 s. Checking
        // both sides pins the step to the exact frame.
        t.frames(7);
        EXPECT_NE(t.text->text, shown);
        t.frames(1);
        EXPECT_EQ(t.text->text, shown);
    }
}

TEST(UiTextAnimatorScript, a_surrogate_pair_takes_two_steps_and_shows_whole) {
    Typewriter t(
        "\xF0\x9F\x9A\x80"
        "!");  // rocket (two units), then "!"
    t.panel->set_active(true);
    // The units are those of UTF-16, where this character is a pair, so one unit of it is not yet
    // text that can be shown.
    EXPECT_EQ(t.text->text, "") << "half a character shows nothing";
    t.frames(8);
    EXPECT_EQ(t.text->text, "\xF0\x9F\x9A\x80");
    t.frames(8);
    EXPECT_EQ(t.text->text, "\xF0\x9F\x9A\x80!");
}

TEST(UiTextAnimatorScript, runs_once_per_object) {
    Typewriter t("ab");
    t.panel->set_active(true);
    t.frames(16);
    EXPECT_EQ(t.text->text, "ab");
    t.text->text = "set later";
    t.panel->set_active(false);
    t.panel->set_active(true);
    // 64 frames are a full second, ample time to type two letters again if the script ran a second
    // time.
    t.frames(64);
    EXPECT_EQ(t.text->text, "set later");
}

TEST(UiTextAnimatorScript, appends_to_what_the_text_shows_now) {
    Typewriter t("abc");
    t.panel->set_active(true);
    // The script had shown "a" here. It adds the next unit to whatever the text holds and does not
    // rewrite it from the story, so "X" gains "b" and then "c".
    t.text->text = "X";
    t.frames(16);
    EXPECT_EQ(t.text->text, "Xbc");
}

TEST(UiTextAnimatorScript, an_empty_story_ends_at_once) {
    Typewriter t("");
    t.panel->set_active(true);
    t.frames(8);
    EXPECT_EQ(t.text->text, "");
}

TEST(UiTextAnimatorScript, waits_count_game_time) {
    Typewriter t("ab");
    t.panel->set_active(true);
    // With the time scale at 0 the 64 frames add no game time, so the wait for "b" does not
    // advance. Once the scale is back at 1, the usual eight frames finish it.
    t.engine.time().time_scale = 0.0f;
    t.frames(64);
    EXPECT_EQ(t.text->text, "a");
    t.engine.time().time_scale = 1.0f;
    t.frames(8);
    EXPECT_EQ(t.text->text, "ab");
}

}  // namespace
