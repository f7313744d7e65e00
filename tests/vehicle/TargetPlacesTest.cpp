// Targets laid out per mission number: mission n's place has one spot per target it uses.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "vehicle/TargetPlaces.h"

namespace {

TEST(TargetPlaces, each_mission_moves_and_brings_out_as_many_targets_as_its_place_has_spots) {
    struct Row {
        int mission;
        int shown;      // targets (and markers) out
        float first_x;  // where the first target stands
    };
    // Place 0 has three spots at x = 10, 20, 30; place 1 one spot at x = 50. The scene itself
    // keeps all three out at x = 0, 1, 2.
    for (const Row& row : {Row{0, 3, 10.0f}, Row{1, 1, 50.0f}, Row{2, 3, 0.0f}, Row{-1, 3, 0.0f}}) {
        SCOPED_TRACE(row.mission);
        cs::Engine engine;
        engine.store().set_int("level", row.mission);
        cs::SceneObject& targets = engine.create_object("Targets");
        cs::SceneObject& markers = engine.create_object("Markers");
        cs::SceneObject& places = engine.create_object("Places");
        for (int i = 0; i < 3; ++i) {
            engine.create_object("Target", &targets).set_position({static_cast<float>(i), 0, 0});
            engine.create_object("Marker", &markers).set_position({static_cast<float>(i), 0, 0});
        }
        cs::SceneObject& place0 = engine.create_object("Mission0", &places);
        for (int i = 0; i < 3; ++i)
            engine.create_object("Spot", &place0).set_position({10.0f * static_cast<float>(i + 1), 0, 5});
        cs::SceneObject& place1 = engine.create_object("Mission1", &places);
        engine.create_object("Spot", &place1).set_position({50, 0, 5});
        // Mission 0 has nothing of its own in the streets, mission 1 a roadblock.
        cs::SceneObject& roadblock = engine.create_object("Roadblock");
        auto& layout = engine.create_object("Missions").add_component<TargetPlaces>();
        layout.targets = targets.ref();
        layout.markers = markers.ref();
        layout.places = {place0.ref(), place1.ref()};
        layout.streets = {cs::Ref<cs::SceneObject>(), roadblock.ref()};
        engine.step(1.0 / 60.0);

        EXPECT_EQ(roadblock.active_self(), row.mission == 1);

        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(targets.child(i).active_self(), markers.child(i).active_self()) << i;
            EXPECT_EQ(targets.child(i).position(), markers.child(i).position()) << i;
            shown += targets.child(i).active_self() ? 1 : 0;
        }
        EXPECT_EQ(shown, row.shown);
        EXPECT_FLOAT_EQ(targets.child(0).position().x, row.first_x);
    }
}

}  // namespace
