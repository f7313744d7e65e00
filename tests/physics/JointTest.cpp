// Joints for ragdolls: each kind holds what it should and frees what it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

class JointTest : public ::testing::Test {
protected:
    cs::Engine engine;
    cs::PhysicsWorld& physics = engine.physics();

    // A small falling box: a ragdoll's limb.
    cs::BoxCollider& limb(const char* name, cs::Vec3 at) {
        cs::SceneObject& o = engine.create_object(name);
        o.set_position(at);
        auto& box = o.add_component<cs::BoxCollider>();
        box.size = {0.2f, 0.2f, 0.2f};
        o.add_component<cs::PhysicsBody>();
        return box;
    }
    static cs::PhysicsBody& body(cs::Collider& c) { return *c.object().get_component<cs::PhysicsBody>(); }
    // Steps for `seconds`, keeping the largest angle the limb makes with straight down from the pivot.
    float swing_for(cs::Collider& c, float seconds, float& farthest_from_pivot, float& most_off_plane) {
        float widest = 0.0f;
        farthest_from_pivot = most_off_plane = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            engine.step(0.02);
            const cs::Vec3 p = c.object().position();
            widest = std::max(widest, std::acos(std::clamp(-p.y / glm::length(p), -1.0f, 1.0f)));
            farthest_from_pivot = std::max(farthest_from_pivot, std::abs(glm::length(p) - 1.0f));
            most_off_plane = std::max(most_off_plane, std::abs(p.z));
        }
        return widest;
    }
};

TEST_F(JointTest, a_hinge_swings_only_about_its_axis_and_within_its_limits) {
    auto& arm = limb("Arm", {0, -1, 0});
    ASSERT_TRUE(physics.add_hinge(arm.physics_id(), {}, {0, 0, 0}, {0, 0, 1}, -0.5f, 0.5f).valid());
    body(arm).velocity = {4, 0, 1.5f};  // the push across the hinge plane is held back
    float stretch, off_plane;
    const float widest = swing_for(arm, 3.0f, stretch, off_plane);
    EXPECT_GT(widest, 0.4f);
    EXPECT_LT(widest, 0.5f + 0.06f);
    EXPECT_LT(stretch, 0.03f);
    EXPECT_LT(off_plane, 0.03f);
}

TEST_F(JointTest, a_cone_twist_lets_its_axis_swing_in_any_direction_within_the_cone) {
    auto& arm = limb("Arm", {0, -1, 0});
    ASSERT_TRUE(physics.add_cone_twist(arm.physics_id(), {}, {0, 0, 0}, {0, -1, 0}, 0.4f, 0.2f).valid());
    body(arm).velocity = {1.2f, 0, 1.2f};  // enough to swing well past the cone
    float stretch, off_plane;
    const float widest = swing_for(arm, 3.0f, stretch, off_plane);
    EXPECT_GT(widest, 0.3f);
    // Bullet's cone limit is softer than a hinge's at a 50 Hz step: it gives a little, then brings it back.
    EXPECT_LT(widest, 0.4f + 0.1f);
    EXPECT_LT(stretch, 0.06f);
    EXPECT_GT(off_plane, 0.1f);  // unlike a hinge, it leaves the plane
}

TEST_F(JointTest, a_fixed_joint_keeps_two_bodies_together) {
    auto& chest = limb("Chest", {0, 10, 0});
    auto& head = limb("Head", {0, 10.5f, 0.3f});
    body(head).use_gravity = false;  // carried by the chest alone
    ASSERT_TRUE(physics.add_fixed(chest.physics_id(), head.physics_id()).valid());
    body(chest).velocity = {2, 0, 0};
    for (int i = 0; i < 50; ++i) engine.step(0.02);
    const cs::Vec3 offset = head.object().position() - chest.object().position();
    EXPECT_LT(chest.object().position().y, 9.0f);  // it fell, the head with it
    EXPECT_NEAR(glm::length(offset), std::sqrt(0.25f + 0.09f), 0.02f);
}

TEST_F(JointTest, a_joint_outlasts_shape_and_mode_changes_and_goes_with_its_collider) {
    cs::SceneObject& o = engine.create_object("Leg");
    o.set_position({0, -1, 0});
    auto& leg = o.add_component<cs::CapsuleCollider>();
    auto& leg_body = o.add_component<cs::PhysicsBody>();
    auto& foot = limb("Foot", {0, -2.2f, 0});
    const cs::JointId hinge = physics.add_hinge(leg.physics_id(), {}, {0, 0, 0}, {0, 0, 1}, 1.0f, -1.0f);
    const cs::JointId ankle = physics.add_fixed(foot.physics_id(), leg.physics_id());
    EXPECT_FALSE(physics.add_fixed(foot.physics_id(), foot.physics_id()).valid());
    EXPECT_FALSE(physics.add_fixed(foot.physics_id(), cs::PhysicsId{99, 1}).valid());

    leg.height = 1.2f;             // a new shape
    leg_body.is_kinematic = true;  // and a new mode, then back
    engine.step(0.02);
    leg_body.is_kinematic = false;
    for (int i = 0; i < 25; ++i) engine.step(0.02);
    EXPECT_TRUE(physics.has_joint(hinge));
    EXPECT_NEAR(glm::length(o.position()), 1.0f, 0.03f);  // still hanging from the pivot

    leg.set_enabled(false);
    EXPECT_FALSE(physics.has_joint(hinge));
    EXPECT_FALSE(physics.has_joint(ankle));
    physics.remove_joint(ankle);  // a stale id is harmless
    for (int i = 0; i < 10; ++i) engine.step(0.02);
    EXPECT_LT(foot.object().position().y, -2.3f);  // the foot falls free
}

}  // namespace
