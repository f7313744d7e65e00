// Physics entries behind checked ids, and the previous step's pose kept for drawing.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Each test gets its own fixture object, so slots, generations and stored poses start fresh and
// slot numbers can be compared within a test.
class PhysicsIdTest : public ::testing::Test {
protected:
    cs::Engine engine;
    // Bound to the world inside engine, so it must stay declared after it: members are initialised
    // in declaration order.
    cs::PhysicsWorld& physics = engine.physics();
};

TEST_F(PhysicsIdTest, an_id_lasts_through_shape_mode_and_body_changes_and_goes_stale_with_its_collider) {
    cs::SceneObject& o = engine.create_object("Soldier");
    o.set_position({0, 0, 5});
    auto& capsule = o.add_component<cs::CapsuleCollider>();
    const cs::PhysicsId id = capsule.physics_id();
    ASSERT_TRUE(id.valid());
    auto& body = o.add_component<cs::PhysicsBody>();
    body.use_gravity = false;
    // Steps on either side of the changes let the world take in first the dynamic body, then the
    // new height, the mode switch and the body's removal, all under the id taken at the start.
    engine.step(0.02);
    capsule.height = 0.6f;
    body.is_kinematic = true;
    engine.destroy(body);
    engine.step(0.02);
    EXPECT_EQ(capsule.physics_id(), id);
    EXPECT_EQ(physics.collider(id), &capsule);
    EXPECT_EQ(physics.raycast({0, 0, 0}, {0, 0, 1}, 10.0f)->collider, &capsule);

    capsule.set_enabled(false);  // the entry goes; its slot's next owner has another generation
    EXPECT_EQ(physics.collider(id), nullptr);
    EXPECT_FALSE(capsule.physics_id().valid());
    // Created while the capsule is off, so the freed slot is there to take; enabling the capsule
    // first could hand the slot back to it.
    auto& box = engine.create_object("Crate").add_component<cs::BoxCollider>();
    EXPECT_EQ(box.physics_id().slot, id.slot);
    EXPECT_NE(box.physics_id(), id);
    EXPECT_EQ(physics.collider(id), nullptr);
    EXPECT_EQ(physics.collider(box.physics_id()), &box);
    // The crate now holds the old slot, so the capsule returns under a new id that has to be read
    // from it again.
    capsule.set_enabled(true);
    EXPECT_EQ(physics.collider(capsule.physics_id()), &capsule);
    EXPECT_EQ(physics.collider_count(), 2);
}

TEST_F(PhysicsIdTest, a_body_is_drawn_between_its_last_two_steps_until_a_script_moves_it) {
    cs::SceneObject& ball = engine.create_object("Ball");
    ball.add_component<cs::BoxCollider>();
    auto& body = ball.add_component<cs::PhysicsBody>();
    body.use_gravity = false;
    body.velocity = {10, 0, 0};
    cs::Vec3 position;
    cs::Quat rotation;
    EXPECT_FALSE(physics.interpolated_pose(ball, 0.5f, position, rotation));  // no step yet
    engine.step(0.02);
    engine.step(0.02);
    EXPECT_NEAR(ball.position().x, 0.4f, 1e-4f);
    // Each step moves the ball 10 * 0.02 = 0.2, so the last two poses are x 0.2 and 0.4; a quarter
    // of the way between them is 0.2 + 0.25 * 0.2 = 0.25, and a fraction of 1 gives the current
    // pose.
    ASSERT_TRUE(physics.interpolated_pose(ball, 0.25f, position, rotation));
    EXPECT_NEAR(position.x, 0.25f, 1e-4f);
    ASSERT_TRUE(physics.interpolated_pose(ball, 1.0f, position, rotation));
    EXPECT_NEAR(position.x, 0.4f, 1e-4f);

    ball.set_position({5, 0, 0});  // teleported: drawn where it stands
    EXPECT_FALSE(physics.interpolated_pose(ball, 0.25f, position, rotation));
    body.is_kinematic = true;
    engine.step(0.02);
    EXPECT_FALSE(physics.interpolated_pose(ball, 0.25f, position, rotation));  // only dynamic bodies
}

}  // namespace
