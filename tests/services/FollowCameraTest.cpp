#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/services/FollowCamera.h"

#include <gtest/gtest.h>

#include "Steps.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"

namespace {

// A hero with its own capsule and a chase camera 8 back and 3 up; a wall may stand behind it.
struct Chase : ::testing::Test {
    cs::Engine engine;
    cs::SceneObject& hero = engine.create_object("Hero");
    cs::SceneObject& camera = engine.create_object("Camera", &hero);
    cs::SceneObject& wall = engine.create_object("Wall");

    Chase() {
        hero.add_component<cs::CapsuleCollider>();
        camera.set_local_position({0.0f, 3.0f, -8.0f});
        camera.add_component<cs::FollowCamera>();
        wall.set_local_scale({20.0f, 20.0f, 1.0f});
        wall.add_component<cs::BoxCollider>();
        wall.set_active(false);
    }
    void frames(int n) { cs::test::frames(engine, n); }
};

TEST_F(Chase, rests_where_the_scene_put_it_when_nothing_is_in_the_way) {
    frames(2);
    EXPECT_NEAR(glm::distance(camera.local_position(), cs::Vec3(0.0f, 3.0f, -8.0f)), 0.0f, 1e-4f);
}

TEST_F(Chase, comes_in_front_of_a_wall_at_once_and_eases_back_when_it_is_gone) {
    frames(1);
    wall.set_position({0.0f, 0.0f, -4.0f});
    wall.set_active(true);
    frames(1);
    // In front of the wall's near face (z -3.5), on the line from the pivot to the resting place.
    EXPECT_GT(camera.position().z, -3.5f);
    EXPECT_LT(camera.position().z, -1.0f);

    wall.set_active(false);
    frames(1);
    EXPECT_LT(camera.position().z, -2.5f) << "eases out";
    EXPECT_GT(camera.position().z, -7.9f) << "not at once";
    frames(120);
    EXPECT_NEAR(camera.position().z, -8.0f, 1e-3f);
}

TEST_F(Chase, keeps_the_near_plane_off_a_wall_the_thin_line_would_pass) {
    // A wall corner 0.15 beside the line from the pivot to the camera: a ray passes it, the near
    // plane (a sphere of 0.3 here) would cut into it.
    wall.set_local_scale({1.0f, 20.0f, 1.0f});
    wall.set_position({0.65f, 0.0f, -4.0f});
    wall.set_active(true);
    frames(1);
    EXPECT_GT(camera.position().z, -3.5f);
}

TEST_F(Chase, pitches_about_the_pivot_within_its_limits) {
    auto& follow = camera.require_component<cs::FollowCamera>();
    engine.input().set_axis("Mouse Y", 100.0f);  // a long drag up
    frames(1);
    EXPECT_FLOAT_EQ(follow.pitch(), follow.pitch_max);
    EXPECT_LT(camera.position().y, 3.0f) << "looking up lowers the camera behind the hero";
    EXPECT_GT(camera.forward().y, 0.2f);
    // Still as far from the pivot as the scene put it.
    EXPECT_NEAR(glm::distance(camera.local_position(), follow.pivot), glm::distance(cs::Vec3(0, 3, -8), follow.pivot),
                1e-3f);
    engine.input().set_axis("Mouse Y", -100.0f);
    frames(1);
    EXPECT_FLOAT_EQ(follow.pitch(), follow.pitch_min);
    EXPECT_GT(camera.position().y, 3.0f);
}

TEST_F(Chase, fades_what_still_stands_between_and_brings_it_back) {
    // A thin wall nearer the pivot than the camera may come: the camera stays behind it.
    wall.set_local_scale({20.0f, 20.0f, 0.1f});
    wall.set_position({0.0f, 0.0f, -0.5f});
    auto& look = wall.add_component<cs::MeshRenderer>();
    look.color = {0.5f, 0.5f, 0.5f, 1.0f};
    wall.set_active(true);
    frames(1);
    EXPECT_FLOAT_EQ(look.color.w, 0.3f);
    wall.set_position({0.0f, 0.0f, 20.0f});
    frames(1);
    EXPECT_FLOAT_EQ(look.color.w, 1.0f);
}

}  // namespace
