// The first-person player walking on the character mover: a roof with a low step, a parapet and an edge.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"

namespace {

constexpr double dt = 1.0 / 60.0;

cs::SceneObject& box(cs::Engine& engine, const char* name, cs::Vec3 centre, cs::Vec3 size) {
    cs::SceneObject& o = engine.create_object(name);
    o.set_position(centre);
    o.add_component<cs::BoxCollider>().size = size;
    return o;
}

// A roof 10 m up from x -5 to 5 with a 0.5 parapet along z 4; the street
// below. The player starts on the roof at the origin, facing +x.
struct Roof : ::testing::Test {
    void SetUp() override {
        box(engine, "Street", {0, -0.5f, 0}, {60, 1, 60});
        box(engine, "Roof", {0, 5, 0}, {10, 10, 10});
        box(engine, "Parapet", {0, 10.25f, 4.1f}, {10, 0.5f, 0.2f});
        player = &engine.create_object("Player");
        player->set_position({0, 10, 0});
        mover = &player->add_component<cs::CharacterMover>();
        mover->radius = 0.35f;
        mover->height = 1.8f;
        mover->center = {0, 0.92f, 0};  // clear of the roof it starts on
        mover->step_offset = 0.4f;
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
    cs::CharacterMover* mover = nullptr;
    cs::FirstPersonController* controller = nullptr;
};

TEST_F(Roof, the_player_stops_at_a_parapet_and_falls_off_an_edge) {
    EXPECT_TRUE(mover->grounded);
    hold("Left", 2.0);  // toward the parapet at z 4
    EXPECT_LT(player->position().z, 4.0f - mover->radius + 0.05f);
    EXPECT_GT(player->position().z, 3.0f);
    EXPECT_NEAR(player->position().y, 10.0f, 0.03f) << "half a metre is a wall, not a step";

    hold("Forward", 2.0);  // past the roof's end at x 5
    for (int i = 0; i < 120; ++i) engine.step(dt);
    EXPECT_NEAR(player->position().y, 0.0f, 0.03f);
    EXPECT_TRUE(mover->grounded);
    EXPECT_EQ(controller->fall_speed, 0.0f);
}

}  // namespace
