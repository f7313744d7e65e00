#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterMover.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"

namespace {

// A floor with its top at y 0, and a mover standing on it: capsule 0.5 by 2, origin at its middle.
class CharacterMoverTest : public ::testing::Test {
protected:
    cs::Engine engine;
    cs::CharacterMover* mover = nullptr;

    void SetUp() override {
        block("Floor", {0, -0.5f, 0}, {40, 1, 40});
        cs::SceneObject& o = engine.create_object("Walker");
        o.set_position({0, 1.0f + 0.02f, 0});
        mover = &o.add_component<cs::CharacterMover>();
    }
    cs::BoxCollider& block(const char* name, cs::Vec3 at, cs::Vec3 size, cs::Quat rotation = {1, 0, 0, 0}) {
        cs::SceneObject& o = engine.create_object(name);
        o.set_position(at);
        o.set_rotation(rotation);
        auto& box = o.add_component<cs::BoxCollider>();
        box.size = size;
        return box;
    }
    cs::Vec3 at() const { return mover->object().position(); }
    void walk(cs::Vec3 step, int times) {
        for (int i = 0; i < times; ++i) mover->move(step);
    }
};

TEST_F(CharacterMoverTest, slides_along_a_wall_it_walks_into_at_an_angle) {
    block("Wall", {0, 2, 3}, {20, 4, 1});  // face at z 2.5
    walk({0.1f, 0, 0.1f}, 40);
    EXPECT_NEAR(at().z, 2.5f - 0.5f - mover->skin_width, 0.01f);
    EXPECT_NEAR(at().x, 4.0f, 0.01f);  // every step's sideways part was kept
    EXPECT_NEAR(at().y, 1.02f, 0.01f);
}

TEST_F(CharacterMoverTest, one_long_move_never_passes_through_a_thin_wall) {
    block("Sheet", {0, 2, 5}, {20, 4, 0.05f});
    const cs::Vec3 made = mover->move({0, 0, 30});
    EXPECT_LT(at().z, 5.0f - 0.5f);
    EXPECT_NEAR(made.z, 5.0f - 0.025f - 0.5f - mover->skin_width, 0.01f);
}

TEST_F(CharacterMoverTest, climbs_a_ledge_lower_than_its_step_and_stops_at_a_higher_one) {
    struct Case {
        float ledge;
        bool climbed;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.ledge);
        mover->object().set_position({0, 1.02f, 0});
        auto& ledge = block("Ledge", {0, c.ledge / 2, 4}, {4, c.ledge, 4});  // from z 2 to 6
        walk({0, -0.05f, 0.1f}, 40);
        if (c.climbed) {
            EXPECT_NEAR(at().y, c.ledge + 1.0f + mover->skin_width, 0.02f);
            EXPECT_NEAR(at().z, 4.0f, 0.01f);
        } else {
            EXPECT_NEAR(at().z, 2.0f - 0.5f - mover->skin_width, 0.03f);  // the round bottom meets the edge
            EXPECT_NEAR(at().y, 1.02f, 0.02f);
        }
        EXPECT_TRUE(mover->grounded);
        engine.destroy(ledge.object());
        engine.step(0.0);
    }
}

TEST_F(CharacterMoverTest, grounded_only_on_walkable_ground_it_stands_on) {
    mover->move({0, -0.1f, 0});
    EXPECT_TRUE(mover->grounded);
    EXPECT_NEAR(at().y, 1.02f, 0.005f);  // the floor holds it

    mover->move({0, 3, 0});
    EXPECT_FALSE(mover->grounded);
    EXPECT_NEAR(at().y, 4.02f, 1e-4f);
    mover->move({1, 0, 0});  // across open air: no drop it did not ask for
    EXPECT_NEAR(at().y, 4.02f, 1e-4f);

    // A roof pitched at 60 degrees stops a fall but is no ground to stand on.
    block("Roof", {20, 0, 0}, {6, 0.5f, 6}, glm::angleAxis(glm::radians(60.0f), cs::world_forward));
    mover->object().set_position({20, 4, 0});
    walk({0, -0.2f, 0}, 30);
    EXPECT_FALSE(mover->grounded);
    EXPECT_GT(at().y, 1.5f);
}

TEST_F(CharacterMoverTest, a_mover_put_inside_a_block_can_leave_it_but_not_enter_another) {
    block("Crate", {0, 1, 0}, {3, 2, 3});  // around the mover, on the floor
    block("Next", {0, 1, 4}, {3, 2, 1});   // face at z 3.5
    walk({0, 0, 0.25f}, 20);
    EXPECT_NEAR(at().z, 3.5f - 0.5f - mover->skin_width, 0.01f);
    EXPECT_NEAR(at().y, 1.02f, 0.01f);
    walk({0, 0, -0.25f}, 10);  // out of the next block's way and back into the crate: now it blocks
    EXPECT_NEAR(at().z, 1.5f + 0.5f + mover->skin_width, 0.01f);
}

TEST_F(CharacterMoverTest, its_own_colliders_and_triggers_never_block_it) {
    auto& zone = block("Zone", {0, 1, 3}, {4, 4, 1});
    zone.is_trigger = true;
    auto& own = mover->object().add_component<cs::BoxCollider>();
    own.size = {1, 2, 1};
    walk({0, 0, 0.5f}, 12);
    EXPECT_NEAR(at().z, 6.0f, 1e-3f);
}

}  // namespace
