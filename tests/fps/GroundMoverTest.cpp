// The ground mover under the first-person player: a roof with a low step, a parapet and an edge.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/GroundMover.h"
#include "platform/physics/BoxCollider.h"

namespace {

constexpr double dt = 1.0 / 60.0;

cs::SceneObject& box(cs::Engine& engine, const char* name, cs::Vec3 centre, cs::Vec3 size) {
    cs::SceneObject& o = engine.create_object(name);
    o.set_position(centre);
    o.add_component<cs::BoxCollider>().size = size;
    return o;
}

// A roof 10 m up from x -5 to 5, a 0.3 step on it from x 2, a 0.5 parapet along z 4; the street
// below. The player starts on the roof at the origin, facing +x.
struct Roof : ::testing::Test {
    void SetUp() override {
        box(engine, "Street", {0, -0.5f, 0}, {60, 1, 60});
        box(engine, "Roof", {0, 5, 0}, {10, 10, 10});
        box(engine, "Step", {3.5f, 10.15f, 0}, {3, 0.3f, 10});
        box(engine, "Parapet", {0, 10.25f, 4.1f}, {10, 0.5f, 0.2f});
        player = &engine.create_object("Player");
        player->set_position({0, 10, 0});
        mover = &player->add_component<cs::GroundMover>();
        player->set_rotation(cs::quat_from_euler({0, 90, 0}));
        controller = &player->add_component<cs::FirstPersonController>();
        engine.step(dt);
    }
    void hold(const char* button, double s) {
        engine.input().set_button(button, true);
        for (double t = 0; t < s - 1e-9; t += dt) engine.step(dt);
        engine.input().set_button(button, false);
        engine.step(dt);
    }
    cs::Engine engine;
    cs::SceneObject* player = nullptr;
    cs::GroundMover* mover = nullptr;
    cs::FirstPersonController* controller = nullptr;
};

TEST_F(Roof, the_player_climbs_a_low_step_stops_at_a_parapet_and_falls_off_an_edge) {
    EXPECT_TRUE(mover->grounded);
    hold("Left", 2.0);  // toward the parapet at z 4
    EXPECT_LT(player->position().z, 4.0f - mover->radius + 0.05f);
    EXPECT_GT(player->position().z, 3.0f);
    EXPECT_NEAR(player->position().y, 10.0f, 1e-4f) << "half a metre is a wall, not a step";

    hold("Forward", 0.9);  // 2.7 m: onto the step
    EXPECT_NEAR(player->position().y, 10.3f, 0.03f);
    EXPECT_TRUE(mover->grounded);

    hold("Forward", 1.5);  // past the roof's end at x 5
    for (int i = 0; i < 120; ++i) engine.step(dt);
    EXPECT_NEAR(player->position().y, 0.0f, 0.03f);
    EXPECT_TRUE(mover->grounded);
    EXPECT_EQ(controller->fall_speed, 0.0f);
}

}  // namespace
