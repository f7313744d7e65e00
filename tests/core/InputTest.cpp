/*
 * Feeds button events to cs::Input and checks the state a frame sees. Events given to set_button
 * are gathered up by the next begin_frame, which settles the held state and the two edges for that
 * frame; the begin_frame after it clears the edges.
 */
#include "platform/core/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What one frame sees of a button after the events that came since the frame before.
TEST(Input, each_frame_sees_the_presses_and_releases_since_the_last) {
    struct Case {
        const char* what;
        bool held_before;
        std::vector<bool> events;
        bool held, went_down, went_up;
    } cases[] = {
        {"a press", false, {true}, true, true, false},
        {"a release", true, {false}, false, false, true},
        {"a tap between two frames", false, {true, false}, false, true, true},
        {"let go and pressed again", true, {false, true}, true, true, true},
        {"a repeat while held", true, {true}, true, false, false},
        {"nothing", true, {}, true, false, false},
    };
    for (const Case& c : cases) {
        cs::Input input;
        // Gives the earlier press a frame of its own. Without that it would join the events under
        // test, and the "nothing" case would report a press.
        if (c.held_before) {
            input.set_button("Zoom", true);
            input.begin_frame();
        }
        for (bool down : c.events) input.set_button("Zoom", down);
        input.begin_frame();
        EXPECT_EQ(input.button("Zoom"), c.held) << c.what;
        EXPECT_EQ(input.button_down("Zoom"), c.went_down) << c.what;
        EXPECT_EQ(input.button_up("Zoom"), c.went_up) << c.what;
        input.begin_frame();
        EXPECT_FALSE(input.button_down("Zoom") || input.button_up("Zoom")) << c.what << ": for one frame only";
    }
}

}  // namespace
