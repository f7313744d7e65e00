#include "platform/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A second of steady dragging turns the hero as far at any frame rate, a flick included.
TEST(DragTurn, a_drag_turns_as_far_at_any_frame_rate) {
    for (const float pixels_per_second : {300.0f, 1500.0f, 6000.0f}) {
        float at_60 = 0.0f;
        for (int i = 0; i < 60; ++i) at_60 += cs::drag_turn_axis(pixels_per_second / 60.0f, 1.0 / 60.0);
        for (const int fps : {15, 30, 144}) {
            float turned = 0.0f;
            for (int i = 0; i < fps; ++i)
                turned += cs::drag_turn_axis(pixels_per_second / static_cast<float>(fps), 1.0 / fps);
            EXPECT_NEAR(turned, at_60, 1e-3f * std::abs(at_60)) << pixels_per_second << " px/s at " << fps << " fps";
        }
    }
    EXPECT_FLOAT_EQ(cs::drag_turn_axis(-50.0f, 1.0 / 60.0), -1.0f) << "a flick is capped";
    EXPECT_FLOAT_EQ(cs::drag_turn_axis(10.0f, 0.0), 0.0f);
}

}  // namespace
