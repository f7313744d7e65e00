#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/services/HeroMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Steps.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"

namespace {

// The hero's capsule as the mission scene has it, over a street with one block of flats:
// ground top at y 0, the block from x -5 to 5 and z 10 to 20, its roof at y 30.
class HeroMovementTest : public ::testing::Test {
protected:
    cs::Engine engine;
    cs::SceneObject* hero = nullptr;

    void SetUp() override {
        box("Ground", {0, -0.1f, 0}, {400, 0.2f, 400});
        box("Block", {0, 15, 15}, {10, 30, 10});
        hero = &engine.create_object("Hero");
        auto& capsule = hero->add_component<cs::CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 3.2f;
        hero->add_component<cs::HeroMovement>();
        frames(1);
    }
    void box(const char* name, cs::Vec3 at, cs::Vec3 size) {
        cs::SceneObject& o = engine.create_object(name);
        o.set_position(at);
        o.add_component<cs::BoxCollider>().size = size;
    }
    void frames(int n) { cs::test::frames(engine, n); }
    void hold(const std::string& button, int n) {
        engine.input().set_button(button, true);
        frames(n);
        engine.input().set_button(button, false);
        frames(1);
    }
};

TEST_F(HeroMovementTest, the_hero_stops_at_walls_roofs_and_the_ground) {
    hero->set_position({0, 10, 0});
    hold("Forward", 120);  // 28 m at full speed, toward the block's face at z 10
    EXPECT_NEAR(hero->position().z, 10.0f - 0.5f, 0.05f);
    EXPECT_NEAR(hero->position().y, 10.0f, 1e-3f);

    hero->set_position({0, 40, 15});
    hold("Sink", 120);  // 18 m down onto the roof
    EXPECT_NEAR(hero->position().y, 30.0f + 1.6f, 0.05f);

    hero->set_position({0, 10, -10});
    hold("Sink", 120);
    EXPECT_NEAR(hero->position().y, 1.6f, 0.05f);  // standing on the street, not in it
    EXPECT_TRUE(hero->get_component<cs::CharacterMover>()->grounded);
}

TEST_F(HeroMovementTest, the_hero_slides_along_a_wall_it_flies_into_at_an_angle) {
    hero->set_position({-10, 10, 0});
    hero->look_at({0, 10, 10});  // 45 degrees into the block's face
    hold("Forward", 60);         // 14 m: about 9.9 along x and as much along z, the face stops z
    EXPECT_NEAR(hero->position().z, 9.5f, 0.05f);
    EXPECT_GT(hero->position().x, -10.0f + 9.0f);
}

TEST_F(HeroMovementTest, a_turn_key_eases_in_so_a_tap_aims_and_a_hold_swings_round) {
    auto heading = [&] { return glm::degrees(std::atan2(hero->forward().x, hero->forward().z)); };
    // A press as a keyboard player aims with: a few degrees, never a swing past the soldier.
    struct Press {
        int frames;
        float least, most;  // degrees turned
    };
    for (const Press& press : {Press{6, 0.5f, 1.5f}, Press{12, 1.5f, 4.0f}, Press{30, 6.0f, 14.0f}}) {
        SCOPED_TRACE(press.frames);
        const float before = heading();
        hold("TurnRight", press.frames);
        EXPECT_GT(heading() - before, press.least);
        EXPECT_LT(heading() - before, press.most);
    }
    engine.input().set_button("TurnRight", true);
    frames(60);
    const float after_one = heading();
    frames(30);  // held on: the full 110 degrees a second by now
    EXPECT_NEAR(heading() - after_one, 55.0f, 1.0f);
}

}  // namespace
