#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/HeroAim.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Assets.h"

namespace {

// A hero at the origin facing +z with a camera 8 back and 3 up looking the same way; a
// soldier stands where each test puts it, and a wall may stand between them.
struct Aim : ::testing::Test {
    cs::Engine engine;
    cs::SceneObject& hero = engine.create_object("Hero");
    cs::SceneObject& camera = engine.create_object("Camera", &hero);
    cs::SceneObject& muzzle = engine.create_object("Muzzle", &hero);
    cs::SceneObject& soldier = engine.create_object("Soldier");
    cs::SceneObject& wall = engine.create_object("Wall");
    cs::HeroAim* aim = nullptr;

    Aim() {
        camera.set_local_position({0.0f, 3.0f, -8.0f});
        camera.add_component<cs::Camera>().field_of_view = 60.0f;
        aim = &hero.add_component<cs::HeroAim>();
        aim->view = camera.ref();
        aim->aimed = {muzzle.ref()};
        soldier.set_tag("Enemy");
        soldier.add_component<cs::CapsuleCollider>();
        auto controller = std::make_shared<cs::ControllerSpec>();
        controller->parameters.push_back({"Death", cs::ControllerSpec::Kind::boolean, 0.0f});
        soldier.set_active(false);  // the animator reads its controller when first switched on
        soldier.add_component<cs::Animator>().controller.spec = controller;
        soldier.set_active(true);
        wall.set_local_scale({6.0f, 6.0f, 0.5f});
        wall.add_component<cs::BoxCollider>();
        wall.set_active(false);
    }
    cs::SceneObject* locked_at(const cs::Vec3& where) {
        soldier.set_position(where);
        engine.step(1.0 / 60.0);
        return aim->target();
    }
};

TEST_F(Aim, holds_a_soldier_drawn_near_the_crosshair_and_turns_the_muzzle_to_it) {
    // 30 ahead and 2 below the camera's line: a few pixels under the crosshair.
    EXPECT_EQ(locked_at({0.5f, 1.0f, 30.0f}), &soldier);
    const cs::Vec3 to = glm::normalize(soldier.position() - muzzle.position());
    EXPECT_GT(glm::dot(muzzle.forward(), to), 0.999f);
}

TEST_F(Aim, lets_go_of_a_soldier_far_off_the_crosshair) { EXPECT_EQ(locked_at({12.0f, 0.0f, 30.0f}), nullptr); }

TEST_F(Aim, a_near_soldier_counts_when_its_body_is_under_the_crosshair) {
    // 3 ahead of the hero and 1.6 to its right: its origin is drawn well off the crosshair, its
    // body covers it.
    EXPECT_EQ(locked_at({1.6f, 2.5f, 3.0f}), &soldier);
    aim->body_radius = 0.0f;
    EXPECT_EQ(locked_at({1.6f, 2.5f, 3.0f}), nullptr);
}

TEST_F(Aim, reaches_a_little_farther_up_and_down_than_across) {
    // 30 ahead: 2 below the line is held, 6 below or 6 to the side is not (the player pitches).
    EXPECT_EQ(locked_at({0.0f, -2.0f, 30.0f}), &soldier);
    EXPECT_EQ(locked_at({0.0f, -6.0f, 30.0f}), nullptr);
    EXPECT_EQ(locked_at({6.0f, 0.0f, 30.0f}), nullptr);
}

TEST_F(Aim, holds_only_what_a_bolt_gets_through_to) {
    // A low wall whose top passes 0.05 under the straight line from the muzzle to the soldier:
    // the thin sight line clears it, a bolt's sphere does not.
    wall.set_local_scale({6.0f, 0.5f, 0.5f});
    wall.set_position({0.0f, -0.3f, 15.0f});
    wall.set_active(true);
    EXPECT_EQ(locked_at({0.0f, 0.0f, 30.0f}), nullptr);
    aim->bolt_radius = 0.02f;
    EXPECT_EQ(locked_at({0.0f, 0.0f, 30.0f}), &soldier);
}

TEST_F(Aim, leads_a_walking_soldier_by_the_bolts_flight) {
    // Walking 3 units a second across, 30 ahead: a bolt at 40 takes about 0.75 s, so the aim sits
    // about 2.25 ahead of the body, on its side of travel; a soldier standing still gets none.
    cs::Vec3 at{0.0f, 1.0f, 30.0f};
    for (int i = 0; i < 5; ++i, at.x += 3.0f / 60.0f) ASSERT_EQ(locked_at(at), &soldier);
    EXPECT_NEAR(aim->aim_point().x - soldier.position().x, 2.25f, 0.3f);
    for (int i = 0; i < 3; ++i) locked_at(at);
    EXPECT_NEAR(aim->aim_point().x, soldier.position().x, 1e-3f);
    // Placed somewhere else at once: a jump, not a walk.
    locked_at({1.0f, 1.0f, 30.0f});
    EXPECT_NEAR(aim->aim_point().x, 1.0f, 1e-3f);
}

TEST_F(Aim, skips_soldiers_behind_walls_and_the_dead) {
    wall.set_position({0.5f, 1.0f, 15.0f});
    wall.set_active(true);
    EXPECT_EQ(locked_at({0.5f, 1.0f, 30.0f}), nullptr);
    wall.set_active(false);
    soldier.require_component<cs::Animator>().set_bool("Death", true);
    EXPECT_EQ(locked_at({0.5f, 1.0f, 30.0f}), nullptr);
}

TEST_F(Aim, shows_the_crosshair_only_through_the_play_camera) {
    cs::SceneObject& crosshair = engine.create_object("Crosshair");
    aim->crosshair = crosshair.ref();
    camera.set_active(false);  // an intro camera has the view
    engine.step(1.0 / 60.0);
    EXPECT_FALSE(crosshair.active_self());
    camera.set_active(true);
    engine.step(1.0 / 60.0);
    EXPECT_TRUE(crosshair.active_self());
}

TEST_F(Aim, shows_its_lock_brackets_only_while_it_holds_a_soldier) {
    cs::SceneObject& lock = engine.create_object("Lock");
    aim->lock_mark = lock.ref();
    EXPECT_EQ(locked_at({0.5f, 1.0f, 30.0f}), &soldier);
    EXPECT_TRUE(lock.active_self());
    EXPECT_EQ(locked_at({12.0f, 0.0f, 30.0f}), nullptr);
    EXPECT_FALSE(lock.active_self());
}

}  // namespace
