// The draw list: what is drawn, kept in lists that follow the moved list.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Gives each test an engine of its own and looks at the draw list that belongs to it. Being listed
// and being placed are separate: an item appears as soon as its renderer is added, but its matrix
// is checked only after update().
class DrawListTest : public ::testing::Test {
protected:
    cs::Engine engine;
    // Bound to the engine's own list, so the engine has to be declared first: members are
    // initialised in the order of their declaration.
    cs::DrawList& list = engine.draw_list();

    // The pointer leads into the list's own storage, so tests look the item up again after each
    // change instead of keeping it. Null means the renderer is not listed.
    const cs::DrawList::MeshItem* item_of(const cs::MeshRenderer& r) const {
        for (const auto& item : list.meshes())
            if (item.renderer == &r) return &item;
        return nullptr;
    }
    // In a glm matrix the fourth column holds the translation.
    static cs::Vec3 origin(const cs::Mat4& m) { return cs::Vec3(m[3]); }
};

TEST_F(DrawListTest, renderers_are_listed_while_active_and_placed_where_they_moved) {
    cs::SceneObject& carrier = engine.create_object("Carrier");
    cs::SceneObject& crate = engine.create_object("Crate", &carrier);
    crate.set_local_position({0, 0, 2});
    auto& mesh = crate.add_component<cs::MeshRenderer>();
    auto& light = engine.create_object("Lamp").add_component<cs::Light>();
    ASSERT_TRUE(item_of(mesh));
    ASSERT_EQ(list.lights().size(), 1u);
    EXPECT_EQ(list.lights()[0], &light);

    list.update(0.0f);
    EXPECT_NEAR(glm::distance(origin(item_of(mesh)->model), cs::Vec3(0, 0, 2)), 0.0f, 1e-6f);
    carrier.set_position({5, 0, 0});  // only the parent moves
    list.update(0.0f);
    EXPECT_NEAR(glm::distance(origin(item_of(mesh)->model), cs::Vec3(5, 0, 2)), 0.0f, 1e-6f);

    carrier.set_active(false);
    // Switching off the parent unlists the child's renderer at once, with no update in between.
    EXPECT_FALSE(item_of(mesh));
    carrier.set_active(true);
    carrier.set_position({7, 0, 0});
    engine.step(0.0);  // the front-end missed a frame's moves: the next update places everything
    list.update(0.0f);
    EXPECT_NEAR(glm::distance(origin(item_of(mesh)->model), cs::Vec3(7, 0, 2)), 0.0f, 1e-6f);
    // Removal by destroy() is checked after a step, unlike the deactivation above.
    engine.destroy(crate);
    engine.step(0.0);
    EXPECT_FALSE(item_of(mesh));
    EXPECT_TRUE(list.meshes().empty());
}

TEST_F(DrawListTest, a_body_and_what_it_carries_are_drawn_between_its_last_two_steps) {
    cs::SceneObject& ball = engine.create_object("Ball");
    ball.add_component<cs::BoxCollider>();
    auto& body = ball.add_component<cs::PhysicsBody>();
    body.use_gravity = false;
    body.velocity = {10, 0, 0};
    auto& own = ball.add_component<cs::MeshRenderer>();
    cs::SceneObject& flag = engine.create_object("Flag", &ball);
    flag.set_local_position({0, 1, 0});
    auto& carried = flag.add_component<cs::MeshRenderer>();
    engine.step(0.02);
    engine.step(0.02);  // from x 0.2 to 0.4

    // The argument is the fraction of the way from the previous step to the latest: 0.2 + 0.5 *
    // (0.4 - 0.2) = 0.3. At 1.0 the latest step itself is drawn.
    list.update(0.5f);
    EXPECT_NEAR(origin(item_of(own)->model).x, 0.3f, 1e-4f);
    EXPECT_NEAR(glm::distance(origin(item_of(carried)->model), cs::Vec3(0.3f, 1, 0)), 0.0f, 1e-4f);
    cs::Vec3 eye;
    cs::Quat look;
    cs::drawn_pose(engine, flag, 0.5f, eye, look);  // a camera on the body sees from the same place
    EXPECT_NEAR(glm::distance(eye, cs::Vec3(0.3f, 1, 0)), 0.0f, 1e-4f);
    list.update(1.0f);
    EXPECT_NEAR(origin(item_of(own)->model).x, 0.4f, 1e-4f);
}

}  // namespace
