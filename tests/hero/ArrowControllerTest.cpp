// The pointer over the hero, leaning back toward the chase camera: its heading on the leaning plane
// is the soldier's heading from the hero, whichever way the hero faces.
#include "hero/ArrowController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

TEST(ArrowController, a_leaning_pointer_shows_the_soldiers_heading_from_the_hero) {
    cs::Engine engine;
    engine.load_scene_now("GamePlay");
    engine.step(1.0 / 60.0);
    cs::SceneObject* hero = engine.find_path("Superman");
    cs::SceneObject* arrow = engine.find_path("Superman/Arrow");
    cs::SceneObject* soldier = engine.find_with_tag("Enemy");
    ASSERT_TRUE(hero && arrow && soldier);
    const float tilt = arrow->get_component<ArrowController>()->tilt;
    ASSERT_GT(tilt, 0.0f);
    struct Case {
        float hero_heading;     // degrees from +z toward +x
        cs::Vec3 soldier;       // from the hero, in the world
        float pointer_heading;  // on the leaning plane, from the hero's ahead toward its right
    };
    const Case cases[] = {
        {0.0f, {0, 0, 30}, 0.0f},        // ahead: straight up the screen
        {0.0f, {30, 0, 0}, 90.0f},       // to the right
        {90.0f, {30, 0, 0}, 0.0f},       // the hero turned to it: ahead again
        {90.0f, {0, 6, -30}, 90.0f},     // above and to its right
        {0.0f, {-20, 0, -20}, -135.0f},  // behind on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer_heading);
        hero->set_rotation(glm::angleAxis(glm::radians(c.hero_heading), cs::world_up));
        soldier->set_position(arrow->position() + c.soldier);
        engine.step(1.0 / 60.0);
        // Back in the hero's frame, undo the lean: what is left is the heading on the plane.
        const cs::Quat local = glm::inverse(hero->rotation()) * arrow->rotation();
        const cs::Vec3 flat = glm::angleAxis(glm::radians(tilt), cs::Vec3(1, 0, 0)) * (local * cs::world_forward);
        EXPECT_NEAR(flat.y, 0.0f, 1e-3f);
        EXPECT_NEAR(glm::degrees(std::atan2(flat.x, flat.z)), c.pointer_heading, 0.5f);
        // The face turns toward a camera behind and above: up and back in the hero's frame.
        const cs::Vec3 face = local * cs::world_up;
        EXPECT_NEAR(face.y, std::cos(glm::radians(tilt)), 1e-3f);
        EXPECT_NEAR(face.z, -std::sin(glm::radians(tilt)), 1e-3f);
    }
}

}  // namespace
