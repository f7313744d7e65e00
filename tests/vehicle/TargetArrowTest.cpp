// The guide over the vehicle points along the way round closed streets: at the end of the leg the
// vehicle is on (a turn, then the target), moving on however a turn was taken; the distance it
// writes stays the target's.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "vehicle/TargetArrow.h"

namespace {

struct Step {
    cs::Vec3 vehicle;
    float heading;  // degrees from +z toward +x that the guide points
    const char* text;
};

struct Drive {
    const char* what;
    bool way_on;
    std::vector<Step> steps;
};

TEST(TargetArrow, points_at_the_next_turn_of_the_active_way_then_at_the_target) {
    // The way: north to (0, 40), east to (40, 40), then north to the target at (40, 80).
    const Drive drives[] = {
        {"along the way",
         true,
         {{{0, 0, 0}, 0.0f, "TARGET 89 m"},
          {{0, 0, 40}, 90.0f, "TARGET 57 m"},  // the first turn reached: on to the second
          {{20, 0, 40}, 90.0f, "TARGET 45 m"},
          {{40, 0, 40}, 0.0f, "TARGET 40 m"},  // the second reached: the target
          // A turn passed stays passed: back at the start it makes for the last leg, not the first.
          {{0, 0, 0}, 45.0f, "TARGET 89 m"}}},
        {"reaching a later turn first skips those before it", true, {{{40, 0, 32}, 0.0f, "TARGET 48 m"}}},
        // Nowhere near the first turn, but nearer the leg after it than the one before it.
        {"a corner cut wide moves on to the next turn",
         true,
         {{{0, 0, 10}, 0.0f, "TARGET 81 m"}, {{15, 0, 28}, 64.4f, "TARGET 58 m"}}},
        {"a parallel street moves on to the leg it runs beside",
         true,
         {{{20, 0, 0}, -26.6f, "TARGET 82 m"}, {{40, 0, 20}, 0.0f, "TARGET 60 m"}}},
        {"driven on past a turn it did not take, it points back at the turn",
         true,
         {{{0, 0, 30}, 0.0f, "TARGET 64 m"}, {{0, 0, 60}, 180.0f, "TARGET 45 m"}}},
        // Past the last turn as over a bridge's end: back to it, not across to the target.
        {"driven on past the last turn, back to it rather than straight at the target",
         true,
         {{{0, 0, 0}, 0.0f, "TARGET 89 m"},
          {{0, 0, 40}, 90.0f, "TARGET 57 m"},
          {{36, 0, 40}, 5.7f, "TARGET 40 m"},
          {{55, 0, 42}, -97.6f, "TARGET 41 m"}}},  // a lane beside the leg's line: still past it
        {"no active way: straight at the target", false, {{{0, 0, 0}, 26.6f, "TARGET 89 m"}}},
    };
    for (const Drive& drive : drives) {
        SCOPED_TRACE(drive.what);
        cs::Engine engine;
        cs::SceneObject& vehicle = engine.create_object("Vehicle");
        vehicle.set_tag("Player");
        cs::SceneObject& targets = engine.create_object("Targets");
        engine.create_object("Target", &targets).set_position({40, 0, 80});
        cs::SceneObject& way = engine.create_object("Way");
        engine.create_object("Turn0", &way).set_position({0, 0, 40});
        engine.create_object("Turn1", &way).set_position({40, 0, 40});
        way.set_active(drive.way_on);
        auto& text = engine.create_object("Distance").add_component<cs::Text>();
        auto& guide = engine.create_object("Guide").add_component<TargetArrow>();
        guide.targets = targets.ref();
        guide.distance_text = text.ref_to<cs::Text>();
        guide.ways = {way.ref()};
        for (std::size_t i = 0; i < drive.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = drive.steps[i];
            vehicle.set_position(step.vehicle);
            engine.step(1.0 / 60.0);
            const cs::Vec3 f = guide.object().forward();
            EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0f / 3.14159265f, step.heading, 0.5f);
            EXPECT_EQ(text.text, step.text);
        }
    }
}

}  // namespace
