/*
 * Checks that a selector moves the main camera to its stored pose, at its start if so set and on a
 * press in either case. The fixture makes the one camera, found by its tag, and the test runs a
 * new selector against it twice.
 */
#include "sniper/hostage/CameraSelector.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace {

struct Poses : ::testing::Test {
    cs::Engine engine;
    // This initialiser uses the engine, so it must stay declared after it.
    cs::SceneObject& camera = [this]() -> cs::SceneObject& {
        cs::SceneObject& o = engine.create_object("Main");
        o.set_tag("MainCamera");
        o.add_component<cs::Camera>();
        return o;
    }();
};

TEST_F(Poses, a_selector_poses_the_main_camera_at_start_only_when_asked_and_whenever_pressed) {
    for (const bool on_start : {false, true}) {
        // The pose is reset because the first pass leaves the camera at the selector's pose, which
        // would hide a start that does nothing.
        camera.set_position({0, 0, 0});
        camera.set_rotation({1, 0, 0, 0});
        cs::SceneObject& o = engine.create_object("Selector");
        auto& selector = o.add_component<CameraSelector>();
        selector.cameraPosition = {4, 5, 6};
        selector.cameraRotation = {10, 90, 0};
        selector.activateOnStart = on_start;
        engine.step(1.0 / 60.0);
        const cs::Vec3 want = on_start ? cs::Vec3{4, 5, 6} : cs::Vec3{0, 0, 0};
        EXPECT_NEAR(glm::length(camera.position() - want), 0.0f, 1e-4f) << on_start;
        selector.on_pressed();
        EXPECT_NEAR(glm::length(camera.position() - cs::Vec3{4, 5, 6}), 0.0f, 1e-4f);
        // 90 degrees about up, then 10 down: the view looks along +x, a little below level.
        const cs::Vec3 look = camera.forward();
        // The expected direction is about (0.985, -0.174, 0).
        EXPECT_NEAR(look.x, std::cos(glm::radians(10.0f)), 1e-4f);
        EXPECT_NEAR(look.y, -std::sin(glm::radians(10.0f)), 1e-4f);
        // The old selector is removed so that the next pass has only its own.
        engine.destroy(o);
        engine.step(1.0 / 60.0);
    }
}

}  // namespace
