#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/services/ChaseCamera.h"

#include <gtest/gtest.h>

#include "Steps.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"

namespace {

struct Chase {
    cs::Engine engine;
    cs::SceneObject& car = engine.create_object("Car");
    cs::SceneObject& camera = engine.create_object("Camera");
    cs::ChaseCamera& chase = camera.add_component<cs::ChaseCamera>();

    Chase() { car.set_tag("Player"); }
    void seconds(double s) { cs::test::seconds(engine, s); }
    // Where the camera rests behind a car facing `back`'s opposite.
    cs::Vec3 rest(cs::Vec3 back) const {
        return car.position() + cs::Vec3(0.0f, chase.height, 0.0f) + back * chase.distance;
    }
};

void expect_near(const cs::Vec3& a, const cs::Vec3& b, float within) {
    EXPECT_NEAR(a.x, b.x, within);
    EXPECT_NEAR(a.y, b.y, within);
    EXPECT_NEAR(a.z, b.z, within);
}

TEST(ChaseCamera, it_starts_behind_the_tagged_vehicle_and_swings_round_after_it_as_it_turns) {
    Chase c;
    // A single frame is enough because the first placement is not eased.
    c.seconds(1.0 / 60.0);
    expect_near(c.camera.position(), c.rest({0, 0, -1}), 1e-3f);
    const cs::Vec3 look = glm::normalize(c.car.position() + cs::Vec3(0, c.chase.look_height, 0) - c.camera.position());
    expect_near(c.camera.forward(), look, 1e-3f);

    c.car.set_rotation(cs::quat_from_euler({0, 90, 0}));  // now facing +x
    c.seconds(0.1);
    // The goal has moved to x = -distance. After 0.1 s the camera must have left x = 0 clearly,
    // yet covered less than 60% of the way.
    EXPECT_LT(c.camera.position().x, -0.3f) << "it eases round, it does not jump";
    EXPECT_GT(c.camera.position().x, -c.chase.distance * 0.6f);
    c.seconds(4.0);
    expect_near(c.camera.position(), c.rest({-1, 0, 0}), 0.05f);

    // A frozen game holds the view.
    c.car.set_position({20, 0, 0});
    c.engine.time().time_scale = 0.0f;
    // Read after the car has moved but before a frame has run, so this is still the old view.
    const cs::Vec3 held = c.camera.position();
    c.seconds(0.5);
    expect_near(c.camera.position(), held, 1e-4f);
}

TEST(ChaseCamera, a_wall_behind_the_vehicle_brings_the_camera_in_front_of_it) {
    Chase c;
    cs::SceneObject& wall = c.engine.create_object("Wall");
    wall.set_position({0, 0, -5});
    wall.set_local_scale({20, 20, 1});
    wall.add_component<cs::BoxCollider>();
    c.seconds(1.0);
    // In front of the wall's face at z -4.5 by the near plane's sphere (0.3 here) and the margin.
    EXPECT_GT(c.camera.position().z, -4.5f + 0.3f);
    EXPECT_LT(c.camera.position().z, -3.0f);
}

TEST(ChaseCamera, a_roof_over_the_street_behind_keeps_the_camera_under_it_even_while_it_eases) {
    Chase c;
    c.seconds(0.1);  // resting high behind, over where the roof will be
    cs::SceneObject& roof = c.engine.create_object("Roof");
    roof.set_position({0, 3.5f, -8});
    roof.set_local_scale({20, 1, 10});
    roof.add_component<cs::BoxCollider>();
    for (int i = 0; i < 60; ++i) {
        c.seconds(1.0 / 60.0);
        // Never inside the slab (y 3 to 4 over z -13 to -3), nor above it behind the car.
        const cs::Vec3 p = c.camera.position();
        ASSERT_FALSE(p.z < -3.0f && p.y > 3.0f - 0.3f) << "frame " << i << " at " << p.y << ", " << p.z;
    }
}

TEST(ChaseCamera, it_waits_for_a_vehicle_and_takes_the_one_that_comes_out) {
    Chase c;
    c.car.set_active(false);
    cs::SceneObject& other = c.engine.create_object("Other");
    other.set_tag("Player");
    other.set_active(false);
    other.set_position({50, 0, 0});
    // Both tagged vehicles are inactive, so the camera stays at the origin where it was created.
    c.seconds(0.5);
    expect_near(c.camera.position(), cs::Vec3(0.0f), 1e-4f);
    other.set_active(true);
    c.seconds(1.0 / 60.0);
    EXPECT_EQ(c.chase.target.get(), &other);
    // The camera goes straight to its place behind the new target instead of easing over from the
    // origin.
    expect_near(c.camera.position(), cs::Vec3(50, c.chase.height, -c.chase.distance), 1e-3f);
}

TEST(ChaseCamera, it_follows_a_body_where_it_is_drawn_between_physics_steps) {
    Chase c;
    c.car.add_component<cs::BoxCollider>();
    auto& body = c.car.add_component<cs::PhysicsBody>();
    // Without gravity the body moves only along z, at 6 units a second, which is 0.1 per frame.
    body.use_gravity = false;
    body.velocity = {0.0f, 0.0f, 6.0f};
    c.chase.follow_rate = 1e6f;  // no easing: the camera stands where it wants to be
    c.seconds(0.5);
    // Frames of 1/60 s over steps of 1/50 s: the last step's pose moves 0, 0.12 or 0.24 a frame,
    // the drawn one 0.1 every frame.
    float last = c.camera.position().z;
    // Twelve frames take 0.2 s, or ten physics steps, so the pattern of frames against steps,
    // which repeats every 0.1 s, is seen twice.
    for (int frame = 0; frame < 12; ++frame) {
        c.seconds(1.0 / 60.0);
        EXPECT_NEAR(c.camera.position().z - last, 0.1f, 0.01f) << frame;
        last = c.camera.position().z;
    }
}

}  // namespace
