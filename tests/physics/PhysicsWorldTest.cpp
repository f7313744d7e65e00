#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Register.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Counts the contact hooks its object receives and remembers who touched it.
class TouchProbe : public cs::Component {
public:
    int collisions = 0;
    int triggers = 0;
    // Contacts are copied so they can be examined after the step. The collider and body inside are
    // pointers, good only while those objects live.
    std::vector<cs::Collision> seen;

    void on_collision_enter(const cs::Collision& contact) override {
        ++collisions;
        seen.push_back(contact);
    }
    void on_trigger_enter(cs::Collider&) override { ++triggers; }
};

CS_REGISTER(TouchProbe) {}

class PhysicsWorldTest : public ::testing::Test {
protected:
    cs::Engine engine;

    // Leaves the shape at its default size, which the tests count on: a box reaches 0.5 from its
    // centre and a ball has a radius of 0.5.
    template <class Shape>
    Shape& solid(const char* name, cs::Vec3 at) {
        cs::SceneObject& o = engine.create_object(name);
        o.set_position(at);
        return o.add_component<Shape>();
    }
    // Gravity is off unless asked for, so a body keeps the velocity it is given and its path can
    // be worked out by hand.
    cs::PhysicsBody& body_on(cs::Collider& c, cs::Vec3 velocity = cs::Vec3(0.0f), bool gravity = false) {
        auto& body = c.object().add_component<cs::PhysicsBody>();
        body.velocity = velocity;
        body.use_gravity = gravity;
        return body;
    }
    // Fifty of these steps make one second.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.02);
    }
};

TEST_F(PhysicsWorldTest, ray_reports_the_nearest_hit_with_point_normal_distance_and_body) {
    auto& near_box = solid<cs::BoxCollider>("Near", {0, 0, 5});
    auto& far_box = solid<cs::BoxCollider>("Far", {0, 0, 9});
    auto& far_body = body_on(far_box);

    // The direction has length 2, yet the distance must come out as 4.5, the near box's front face
    // at 5 - 0.5: distances are in world units whatever the length given.
    auto hit = engine.physics().raycast({0, 0, 0}, {0, 0, 2}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near_box);
    // The near box has no body, so the hit carries a collider alone.
    EXPECT_EQ(hit->body, nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    near_box.object().set_position({0, 10, 5});  // moved since the last step: the ray sees it gone
    hit = engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &far_box);
    EXPECT_EQ(hit->body, &far_body);
}

TEST_F(PhysicsWorldTest, ray_misses_out_of_range_behind_and_without_direction) {
    solid<cs::SphereCollider>("Ball", {0, 0, 10});
    // The ball's front is at 9.5, so a range of 9 falls short while 9.6, at the end of the test,
    // reaches it.
    EXPECT_FALSE(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 9.0f));
    EXPECT_FALSE(engine.physics().raycast({0, 0, 0}, {0, 0, -1}, 50.0f));
    // A zero direction cannot be normalised; it must count as a miss and not yield a hit with
    // broken numbers.
    EXPECT_FALSE(engine.physics().raycast({0, 0, 0}, {0, 0, 0}, 50.0f));
    EXPECT_FALSE(engine.physics().raycast({0, 2, 0}, {0, 0, 1}, 50.0f));
    EXPECT_TRUE(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 9.6f));
}

// The log the benchmarks replay: each ray as cast (its end, its filter) and what it struck,
// nothing once the log is taken away; pairs counted are those the pair filter lets through.
TEST_F(PhysicsWorldTest, a_ray_log_keeps_each_ray_with_its_filter_and_hit_and_pairs_pass_the_filter) {
    auto& wall = solid<cs::BoxCollider>("Wall", {0, 0, 5});
    solid<cs::BoxCollider>("Beside", {0, 0.5f, 5});  // fixed with fixed: never a pair
    std::vector<cs::RayRecord> log;
    engine.physics().record_rays(&log);
    engine.physics().raycast({0, 0, 0}, {0, 0, 2}, 50.0f);
    cs::QueryFilter filter;
    filter.ignore_layers = 1 << 3;
    filter.ignore_moving_bodies = true;
    filter.ignore = &wall.object();
    engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f, filter);
    engine.physics().record_rays(nullptr);
    engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f);

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hit, &wall);
    EXPECT_NEAR(log[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(log[0].to.z, 50.0f, 1e-3f);  // the end, at the range: the direction's length is not kept
    EXPECT_EQ(log[1].ignore, &wall.object());
    EXPECT_EQ(log[1].ignore_layers, 1 << 3);
    EXPECT_TRUE(log[1].ignore_moving_bodies);
    EXPECT_NE(log[1].hit, &wall);

    steps(1);
    EXPECT_EQ(engine.physics().broadphase_pairs(), 0);
    body_on(solid<cs::SphereCollider>("Ball", {0, 0, 5}));
    steps(1);
    EXPECT_EQ(engine.physics().broadphase_pairs(), 2);  // the ball with each box
}

TEST_F(PhysicsWorldTest, rays_pass_through_triggers_unless_asked_and_never_see_switched_off_colliders) {
    auto& zone = solid<cs::BoxCollider>("Zone", {0, 0, 3});
    zone.is_trigger = true;
    auto& wall = solid<cs::BoxCollider>("Wall", {0, 0, 6});

    // The zone is nearer, but by default a ray goes on to the wall behind it. The next call asks
    // for triggers and gets the zone.
    EXPECT_EQ(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->collider, &wall);
    EXPECT_EQ(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f, cs::TriggerHits::collide)->collider, &zone);

    wall.object().set_active(false);
    EXPECT_FALSE(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
    wall.object().set_active(true);
    engine.destroy(wall.object());  // pending until the end of the frame, already out of sight
    EXPECT_FALSE(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
}

TEST_F(PhysicsWorldTest, capsule_height_changed_at_run_time_changes_what_is_hit) {
    auto& capsule = solid<cs::CapsuleCollider>("Soldier", {0, 0, 5});
    EXPECT_TRUE(engine.physics().raycast({0, 0.8f, 0}, {0, 0, 1}, 50.0f));
    // A height below twice the radius leaves no straight part. The ball's top is then at 0.5, so a
    // ray at 0.8 passes over it, while one at 0 still meets its front at 4.5.
    capsule.height = 0.6f;  // now a ball of the capsule's radius
    EXPECT_FALSE(engine.physics().raycast({0, 0.8f, 0}, {0, 0, 1}, 50.0f));
    auto hit = engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// A capsule lies along the axis its direction names, and a stretched object stretches its length
// along that axis and its radius across it (a bolt: thin, long along its flight).
TEST_F(PhysicsWorldTest, capsule_lies_along_its_direction_in_a_stretched_object) {
    struct Case {
        int direction;
        float height;
        cs::Vec3 scale;
        float end_on, side_on;  // distances from 10 units out, along z and then along x
    };
    // Half the height is scaled along the axis, and the radius by the larger scale across it. The
    // first row gives 0.5 * 1.2 = 0.6 along z and 0.5 * 0.25 = 0.125 along x. In the second the
    // radius becomes 0.5 * 1.2 = 0.6, more than half the scaled height, so both rays stop at 9.4.
    const Case cases[] = {
        {2, 1.0f, {0.25f, 0.25f, 1.2f}, 10.0f - 0.6f, 10.0f - 0.125f},
        {1, 1.0f, {0.25f, 0.25f, 1.2f}, 10.0f - 0.6f, 10.0f - 0.6f},  // upright and squat: a ball as wide as z
        {0, 2.0f, {2.0f, 1.0f, 1.0f}, 10.0f - 0.5f, 10.0f - 2.0f},
        {7, 2.0f, {1.0f, 1.0f, 3.0f}, 10.0f - 3.0f, 10.0f - 0.5f},  // out of range: the last axis, z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // A world of its own for each case, so no earlier capsule stands in the way of the rays.
        cs::Engine world;
        cs::SceneObject& o = world.create_object("Bolt");
        o.set_local_scale(c.scale);
        auto& capsule = o.add_component<cs::CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = c.height;
        capsule.direction = c.direction;
        auto end_on = world.physics().raycast({0, 0, -10}, {0, 0, 1}, 50.0f);
        auto side_on = world.physics().raycast({-10, 0, 0}, {1, 0, 0}, 50.0f);
        ASSERT_TRUE(end_on && side_on);
        EXPECT_NEAR(end_on->distance, c.end_on, 1e-3f);
        EXPECT_NEAR(side_on->distance, c.side_on, 1e-3f);
    }
}

TEST_F(PhysicsWorldTest, rays_see_a_child_collider_where_its_parent_has_just_put_it) {
    cs::SceneObject& carrier = engine.create_object("Carrier");
    cs::SceneObject& crate = engine.create_object("Crate", &carrier);
    crate.set_local_position({0, 0, 5});
    auto& box = crate.add_component<cs::BoxCollider>();
    EXPECT_EQ(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->collider, &box);

    carrier.set_position({0, 10, 0});  // only the parent moves
    EXPECT_FALSE(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
    auto hit = engine.physics().raycast({0, 10, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    // The offset grows to 5 * 4 = 20 and the box's half depth to 0.5 * 4 = 2, which puts the front
    // face at 18.
    carrier.set_local_scale({1, 1, 4});  // and grows: the child's box with it, and its offset
    hit = engine.physics().raycast({0, 10, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 18.0f, 1e-3f);

    // The centre stays at z 20 but the half depth returns to 0.5, so the front is at 19.5. Moving
    // the old parent afterwards shows that the crate no longer follows it.
    crate.set_parent(nullptr);  // a root again, where it stands, at its own scale
    carrier.set_position({0, 0, 0});
    hit = engine.physics().raycast({0, 10, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, bodies_move_at_the_velocity_they_are_given) {
    auto& ball = solid<cs::SphereCollider>("Ball", {0, 50, 0});
    auto& body = body_on(ball, {2, 0, -1});
    steps(50);  // one second
    EXPECT_NEAR(ball.object().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(ball.object().position().y, 50.0f, 1e-3f);
    EXPECT_NEAR(ball.object().position().z, -1.0f, 1e-3f);
    EXPECT_NEAR(body.velocity.x, 2.0f, 1e-4f);

    body.use_gravity = true;
    body.velocity = cs::Vec3(0.0f);
    steps(50);
    EXPECT_NEAR(body.velocity.y, -9.81f, 1e-2f);

    body.is_kinematic = true;  // moved only by its transform now
    const cs::Vec3 before = ball.object().position();
    // Ten steps at 5 units/s would carry a dynamic body a whole unit; a kinematic one must ignore
    // the velocity.
    body.velocity = {5, 0, 0};
    steps(10);
    EXPECT_NEAR(glm::distance(ball.object().position(), before), 0.0f, 1e-5f);
}

// A query leaves a body's broadphase box as the step left it while the box still holds the
// body; a body the step moved beyond what it foresaw (a push) must be found where it now is.
TEST_F(PhysicsWorldTest, rays_find_a_body_where_the_last_step_left_it) {
    struct Case {
        const char* what;
        cs::Vec3 velocity, force;
        int steps;
    };
    const Case cases[] = {
        {"flying at its speed", {40, 0, 0}, {0, 0, 0}, 10},
        {"shoved by a force the step did not foresee", {0, 0, 0}, {5000, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& ball = solid<cs::SphereCollider>("Ball", {0, 20, 0});
        auto& body = body_on(ball, c.velocity);
        steps(1);  // in the world, at rest or flying
        body.add_force(c.force);
        steps(c.steps);
        const cs::Vec3 at = ball.object().position();
        ASSERT_GT(at.x, 1.5f);  // well clear of where it was
        const auto hit = engine.physics().raycast(at + cs::Vec3(0, 5, 0), {0, -1, 0}, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &ball);
        engine.destroy(ball.object());
        steps(1);
    }
}

TEST_F(PhysicsWorldTest, a_force_lasts_one_step) {
    auto& ball = solid<cs::SphereCollider>("Ball", {0, 50, 0});
    auto& body = body_on(ball);
    body.mass = 2.0f;
    body.add_force({10, 0, 0});  // 5 units/s² for 0.02 s
    steps(1);
    EXPECT_NEAR(body.velocity.x, 0.1f, 1e-4f);
    // The first step leaves 5 * 0.02 = 0.1. If the force stayed on, five more steps would bring
    // the velocity to 0.6.
    steps(5);
    EXPECT_NEAR(body.velocity.x, 0.1f, 1e-4f);
}

TEST_F(PhysicsWorldTest, contact_entry_fires_once_per_touch_on_both_sides) {
    auto& wall = solid<cs::BoxCollider>("Wall", {0, 0, 3});
    auto& wall_probe = wall.object().add_component<TouchProbe>();
    auto& ball = solid<cs::SphereCollider>("Ball", {0, 0, 0});
    auto& ball_probe = ball.object().add_component<TouchProbe>();
    auto& body = body_on(ball, {0, 0, 5});

    for (int i = 0; i < 100; ++i) {  // pressed against the wall for two seconds
        // The wall takes the speed away, so it is given again before each step to keep the ball
        // pressed on. A touch that goes on must not be reported anew.
        body.velocity = {0, 0, 5};
        steps(1);
    }
    EXPECT_EQ(wall_probe.collisions, 1);
    EXPECT_EQ(ball_probe.collisions, 1);
    EXPECT_EQ(wall_probe.triggers, 0);
    ASSERT_EQ(wall_probe.seen.size(), 1u);
    EXPECT_EQ(wall_probe.seen[0].collider, &ball);
    EXPECT_EQ(wall_probe.seen[0].body, &body);
    EXPECT_EQ(&ball_probe.seen[0].object(), &wall.object());
    EXPECT_LT(ball_probe.seen[0].normal.z, -0.9f);  // from the wall toward the ball

    ball.object().set_position({0, 0, -3});  // away, then into it again: a second touch
    body.velocity = cs::Vec3(0.0f);
    // These steps let the old contact end before the ball returns; without a gap the next touch
    // would not count as a new one.
    steps(3);
    EXPECT_EQ(wall_probe.collisions, 1);
    body.velocity = {0, 0, 10};
    // Up to 12 units at this speed, more than the 5 between the ball and its resting place against
    // the wall.
    steps(60);
    EXPECT_EQ(wall_probe.collisions, 2);
}

TEST_F(PhysicsWorldTest, trigger_entry_fires_once_and_only_for_pairs_with_a_body) {
    auto& zone = solid<cs::BoxCollider>("Zone", {0, 0, 5});
    zone.is_trigger = true;
    // The unit box now spans z 3 to 7 and 2 units to each side of the ball's path.
    zone.object().set_local_scale({4, 4, 4});
    auto& zone_probe = zone.object().add_component<TouchProbe>();
    // It overlaps the zone, but neither has a body, so the pair must not add to the count. About
    // 1.7 units off the ball's path, it is also clear of the ball.
    auto& still = solid<cs::SphereCollider>("Still", {1.2f, 1.2f, 5});  // inside, but nothing moves it
    (void)still;
    auto& ball = solid<cs::SphereCollider>("Ball", {0, 0, 0});
    auto& ball_probe = ball.object().add_component<TouchProbe>();
    body_on(ball, {0, 0, 5});

    // Ten units in all, taking the ball to about z 10, well past the zone's far side at 7.
    steps(100);  // through the zone and out the far side
    EXPECT_EQ(zone_probe.triggers, 1);
    EXPECT_EQ(ball_probe.triggers, 1);
    EXPECT_EQ(zone_probe.collisions, 0);
    EXPECT_GT(ball.object().position().z, 9.0f);  // a trigger does not stop it
}

TEST_F(PhysicsWorldTest, ignored_layers_pass_through_each_other) {
    auto& wall = solid<cs::BoxCollider>("Wall", {0, 0, 3});
    wall.layer = 8;
    auto& wall_probe = wall.object().add_component<TouchProbe>();
    auto& ball = solid<cs::SphereCollider>("Ball", {0, 0, 0});
    // A collider's layer is a number, while the ignored layers are a mask with one bit for each.
    // Only the ball names the other's layer, and that one side is enough for the pair to pass.
    ball.ignore_layers = 1 << 8;
    body_on(ball, {0, 0, 5});
    steps(100);
    EXPECT_EQ(wall_probe.collisions, 0);
    EXPECT_GT(ball.object().position().z, 9.0f);
    EXPECT_TRUE(engine.physics().raycast({0, 0, 0}, {0, 0, 1}, 50.0f));  // rays see every layer
}

}  // namespace
