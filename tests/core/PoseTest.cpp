// World poses cached under the transform, and the moved list that physics and the renderer follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MovedList.h"
#include "platform/core/SceneObject.h"

namespace {

class PoseTest : public ::testing::Test {
protected:
    cs::Engine engine;
    cs::MovedList::Cursor cursor;

    // Names of the objects listed since the last call, in order.
    std::vector<std::string> moved() {
        std::vector<std::string> names;
        engine.moved().drain(cursor, [&](cs::SceneObject& o) { names.push_back(o.name()); });
        return names;
    }
};

TEST_F(PoseTest, cached_world_pose_follows_every_change_along_the_chain) {
    cs::SceneObject& a = engine.create_object("A");
    cs::SceneObject& b = engine.create_object("B", &a);
    cs::SceneObject& c = engine.create_object("C", &b);
    c.set_local_position({0, 0, 1});
    EXPECT_NEAR(glm::distance(c.position(), cs::Vec3(0, 0, 1)), 0.0f, 1e-6f);

    a.set_local_rotation(glm::angleAxis(glm::radians(90.0f), cs::world_up));  // +z turns to +x
    EXPECT_NEAR(glm::distance(c.position(), cs::Vec3(1, 0, 0)), 0.0f, 1e-5f);
    b.set_local_scale({3, 3, 3});
    EXPECT_NEAR(glm::distance(c.position(), cs::Vec3(3, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(c.lossy_scale().x, 3.0f, 1e-6f);
    a.set_local_position({0, 5, 0});
    EXPECT_NEAR(glm::distance(c.position(), cs::Vec3(3, 5, 0)), 0.0f, 1e-5f);

    c.set_position({0, 0, 0});  // through the cached inverse of the parents
    EXPECT_NEAR(glm::distance(c.position(), cs::Vec3(0, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(c.local_position(), cs::Vec3(0, -5.0f / 3.0f, 0)), 0.0f, 1e-5f);

    cs::SceneObject& d = engine.create_object("D");
    d.set_position({10, 0, 0});
    c.set_parent(&d);  // keeps its world pose under a new parent
    EXPECT_NEAR(glm::distance(c.position(), cs::Vec3(0, 0, 0)), 0.0f, 1e-5f);
    d.set_position({10, 1, 0});
    EXPECT_NEAR(glm::distance(c.position(), cs::Vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(PoseTest, a_move_lists_the_object_and_its_descendants_once_per_reader) {
    cs::SceneObject& a = engine.create_object("A");
    cs::SceneObject& b = engine.create_object("B", &a);
    engine.create_object("Still");
    EXPECT_EQ(moved(), (std::vector<std::string>{}));  // a fresh cursor starts past a clear
    engine.step(0.0);
    EXPECT_EQ(moved(), (std::vector<std::string>{}));

    a.set_local_position({1, 0, 0});
    a.set_local_rotation(glm::angleAxis(0.3f, cs::world_up));  // not read in between: listed once
    EXPECT_EQ(moved(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(moved(), (std::vector<std::string>{}));

    (void)b.position();
    b.set_local_position({0, 1, 0});  // moved again after this reader passed it: listed again
    EXPECT_EQ(moved(), (std::vector<std::string>{"B"}));

    // A reader that read the whole list before the frame's clear goes on from the new one.
    engine.step(0.0);
    a.set_local_position({3, 0, 0});
    EXPECT_EQ(moved(), (std::vector<std::string>{"A", "B"}));

    engine.create_object("New");
    a.set_local_position({2, 0, 0});
    engine.destroy(b);
    engine.step(0.0);  // the list lasts one frame, and a reader that missed it is told
    cs::MovedList::Cursor late = cursor;
    EXPECT_FALSE(engine.moved().drain(late, [](cs::SceneObject&) {}));
    EXPECT_TRUE(engine.moved().drain(late, [](cs::SceneObject&) {}));
}

}  // namespace
