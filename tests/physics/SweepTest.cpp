/*
 * Sweeps and overlaps of spheres, capsules and boxes are checked against box colliders whose faces
 * sit at known coordinates, so each expected distance follows from simple arithmetic. Colliders
 * are placed through the fixture's wall helper, and the shapes being moved are plain descriptions
 * that never enter the world. No test steps the engine, so the queries have to see colliders as
 * they were just placed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

class SweepTest : public ::testing::Test {
protected:
    cs::Engine engine;

    // The box keeps its default size of one unit, so its faces lie 0.5 either side of the given
    // centre.
    cs::BoxCollider& wall(const char* name, cs::Vec3 at) {
        cs::SceneObject& o = engine.create_object(name);
        o.set_position(at);
        return o.add_component<cs::BoxCollider>();
    }
    std::optional<cs::RayHit> sweep(const cs::ColliderShape& shape, cs::Vec3 from, cs::Quat rotation,
                                    const cs::QueryFilter& filter = {}) {
        // The direction is deliberately not of unit length: the distances expected by the callers
        // are in world units, so they hold only if its length is ignored.
        return engine.physics().sweep(shape, from, rotation, {0, 0, 3}, 50.0f, filter);
    }
};

// Fields that a kind does not use are passed as zero or empty by the callers, such as the size of
// a sphere.
cs::ColliderShape shape_of(cs::ColliderShape::Kind kind, float radius, float height, cs::Vec3 size) {
    cs::ColliderShape s;
    s.kind = kind;
    s.radius = radius;
    s.height = height;
    s.size = size;
    return s;
}

TEST_F(SweepTest, each_shape_stops_where_its_leading_face_meets_the_wall) {
    auto& target = wall("Wall", {0, 0, 5});  // near face at z 4.5
    using Kind = cs::ColliderShape::Kind;
    const cs::Quat straight(1, 0, 0, 0);
    const cs::Quat quarter_turn = glm::angleAxis(glm::radians(45.0f), cs::world_up);
    const cs::Quat lying = glm::angleAxis(glm::radians(90.0f), cs::world_right);
    struct Case {
        const char* what;
        cs::ColliderShape shape;
        cs::Quat rotation;
        float distance;
    };
    // The distance is 4.5 less the shape's reach along z: 0.5 for the sphere, the upright capsule
    // and the straight box. The lying capsule reaches 1.5, half its height with the caps included,
    // and so stops at 3.0. The turned box leads with half its diagonal, about 0.707, and stops
    // near 3.793.
    const Case cases[] = {
        {"sphere", shape_of(Kind::sphere, 0.5f, 0, {}), straight, 4.0f},
        {"upright capsule", shape_of(Kind::capsule, 0.5f, 3.0f, {}), straight, 4.0f},
        {"capsule lying along the sweep", shape_of(Kind::capsule, 0.5f, 3.0f, {}), lying, 3.0f},
        {"box", shape_of(Kind::box, 0, 0, {1, 1, 1}), straight, 4.0f},
        {"box turned to lead with an edge", shape_of(Kind::box, 0, 0, {1, 1, 1}), quarter_turn, 4.5f - std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = sweep(c.shape, {0, 0, 0}, c.rotation);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &target);
        EXPECT_NEAR(hit->distance, c.distance, 0.03f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 0.05f);
        EXPECT_NEAR(hit->point.z, 4.5f, 0.03f);
    }
    // Contact would come at 4.0, just beyond this range.
    EXPECT_FALSE(engine.physics().sweep_sphere(0.5f, {0, 0, 0}, {0, 0, 1}, 3.9f));
    EXPECT_FALSE(engine.physics().sweep_sphere(0.5f, {0, 1.1f, 0}, {0, 0, 1}, 50.0f));  // passes above
    // The wall's top is at y 0.5. The capsule's lower end is at 1.9 - 1.5 = 0.4 and the box's at
    // 0.9 - 0.5 = 0.4, so both clip it, while the sphere above passes with its lowest point at
    // 0.6.
    EXPECT_TRUE(engine.physics().sweep_capsule(0.5f, 3.0f, {0, 1.9f, 0}, straight, {0, 0, 1}, 50.0f));
    EXPECT_TRUE(engine.physics().sweep_box({1, 1, 1}, {0, 0.9f, 0}, straight, {0, 0, 1}, 50.0f));
}

TEST_F(SweepTest, a_shape_starting_inside_meets_it_at_once_and_leaves_freely) {
    wall("Wall", {0, 0, 5});
    // The sphere's front is at z 4.7, already 0.2 inside the near face, so the hit comes at
    // distance 0; the same start swept the other way reports nothing.
    auto hit = engine.physics().sweep_sphere(0.5f, {0, 0, 4.2f}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.0f, 1e-3f);
    EXPECT_FALSE(engine.physics().sweep_sphere(0.5f, {0, 0, 4.2f}, {0, 0, -1}, 10.0f));
}

TEST_F(SweepTest, filters_leave_out_the_mover_triggers_layers_and_moving_bodies) {
    auto& own = wall("Own", {0, 0, 2});
    auto& zone = wall("Zone", {0, 0, 4});
    zone.is_trigger = true;
    auto& layered = wall("Layered", {0, 0, 6});
    layered.layer = 3;
    auto& ball = wall("Ball", {0, 0, 8});
    ball.object().add_component<cs::PhysicsBody>().use_gravity = false;
    auto& far = wall("Far", {0, 0, 10});

    cs::QueryFilter f;
    // Captures the filter by reference, so each call uses the edits made just before it. The boxes
    // stand in a row along the sweep, and each edit uncovers the next one expected; the result is
    // dereferenced unchecked, so something must always be left to hit.
    auto first = [&] {
        return sweep(shape_of(cs::ColliderShape::Kind::sphere, 0.25f, 0, {}), {0, 0, 0}, {1, 0, 0, 0}, f)->collider;
    };
    EXPECT_EQ(first(), &own);
    f.ignore = &own.object();
    EXPECT_EQ(first(), &layered);  // triggers are left out by default
    f.triggers = cs::TriggerHits::collide;
    EXPECT_EQ(first(), &zone);
    // Triggers go back to being ignored, or the zone at z 4 would keep hiding everything behind
    // it.
    f.triggers = cs::TriggerHits::ignore;
    f.ignore_layers = 1 << 3;
    EXPECT_EQ(first(), &ball);
    f.ignore_moving_bodies = true;
    EXPECT_EQ(first(), &far);
}

TEST_F(SweepTest, overlap_lists_what_a_shape_stands_in_once_each_and_up_to_the_room_given) {
    auto& floor = wall("Floor", {0, -0.5f, 0});  // top at y 0
    floor.object().set_local_scale({20, 1, 20});
    auto& post = wall("Post", {0.6f, 0.5f, 0});
    wall("Apart", {5, 0.5f, 0});
    cs::Collider* found[4] = {};
    const cs::ColliderShape ball = shape_of(cs::ColliderShape::Kind::sphere, 0.5f, 0, {});
    // The ball's lowest point is at y -0.2, below the floor's top, and it reaches x 0.5, past the
    // post's near face at 0.1. The order of the results is not fixed, so either is accepted.
    const int n = engine.physics().overlap(ball, {0, 0.3f, 0}, {1, 0, 0, 0}, found);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE((found[0] == &floor && found[1] == &post) || (found[0] == &post && found[1] == &floor));
    cs::Collider* one[1] = {};
    // The array's length sets the room: two colliders overlap, but only one is written and
    // counted.
    EXPECT_EQ(engine.physics().overlap(ball, {0, 0.3f, 0}, {1, 0, 0, 0}, one), 1);
    EXPECT_EQ(engine.physics().overlap(ball, {-2, 0.6f, 0}, {1, 0, 0, 0}, found), 0);  // resting just above
}

}  // namespace
