/*
 * Checks which camera an engine takes as its main one and how a camera maps between the world and
 * the screen. The viewport conversions use the engine's screen size, so tests set it before
 * converting, while vertical_fov and pixels_per_unit get the aspect or height as an argument. A
 * helper puts each camera on an object of its own, so that object and component can be switched
 * off separately.
 */
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"

namespace {

cs::Camera& camera_on(cs::Engine& engine, const char* name, const char* tag = "Untagged") {
    cs::SceneObject& o = engine.create_object(name);
    o.set_tag(tag);
    return o.add_component<cs::Camera>();
}

TEST(Camera, the_main_camera_is_the_first_active_tagged_one_else_the_first_active_one) {
    cs::Engine engine;
    cs::Engine other;
    EXPECT_EQ(cs::Camera::main(engine), nullptr);
    // A tagged camera in another engine must not be found here, or it would win over the untagged
    // one below.
    camera_on(other, "Elsewhere", "MainCamera");
    auto& side = camera_on(engine, "Side");
    EXPECT_EQ(cs::Camera::main(engine), &side);

    auto& main = camera_on(engine, "Main", "MainCamera");
    auto& spare = camera_on(engine, "Spare", "MainCamera");
    EXPECT_EQ(cs::Camera::main(engine), &main);
    main.object().set_active(false);
    EXPECT_EQ(cs::Camera::main(engine), &spare);
    // Disabling the component rules a camera out just as deactivating its object did above.
    spare.set_enabled(false);
    EXPECT_EQ(cs::Camera::main(engine), &side);

    auto& back = camera_on(engine, "Back");
    EXPECT_EQ(cs::Camera::main(engine), &side);
    side.object().set_tag("Untagged");
    side.set_enabled(false);
    EXPECT_EQ(cs::Camera::main(engine), &back);
    main.object().set_active(true);
    EXPECT_EQ(cs::Camera::main(engine), &main);
}

TEST(Camera, world_to_viewport_undoes_viewport_to_world) {
    cs::Engine engine;
    engine.input().screen_size = {1280.0f, 720.0f};
    auto& camera = camera_on(engine, "Eye");
    camera.object().set_position({3.0f, 4.0f, -5.0f});
    camera.object().set_rotation(cs::quat_from_euler({12.0f, 40.0f, 0.0f}));
    // The last case lies outside the 0 to 1 range: points off the screen must convert back without
    // being clamped.
    const cs::Vec3 cases[] = {{0.5f, 0.5f, 10.0f}, {0.1f, 0.9f, 2.0f}, {0.75f, 0.25f, 60.0f}, {1.2f, -0.3f, 5.0f}};
    for (const cs::Vec3& viewport : cases) {
        const cs::Vec3 back = camera.world_to_viewport(camera.viewport_to_world(viewport));
        EXPECT_NEAR(back.x, viewport.x, 1e-4f);
        EXPECT_NEAR(back.y, viewport.y, 1e-4f);
        EXPECT_NEAR(back.z, viewport.z, 1e-3f);
    }
    // Behind the camera the depth says so.
    EXPECT_LT(camera.world_to_viewport(camera.object().position() - camera.object().forward()).z, 0.0f);
    // A unit at depth 10 with a 60 degree view on 720 pixels.
    EXPECT_NEAR(camera.pixels_per_unit(10.0f, 720.0f), 360.0f / (std::tan(glm::radians(30.0f)) * 10.0f), 1e-3f);
}

// A view that keeps a width widens upward on a narrow screen only, and the screen mapping follows:
// a point at half that angle to the side lands on the screen's edge.
TEST(Camera, a_kept_width_widens_the_view_on_narrow_screens_only) {
    struct Case {
        float least, aspect, vertical;
    };
    // Half of the kept 50 degrees is 25; tan 25 / 0.5625 = 0.829, whose angle is 39.7, so the view
    // opens to about 79.3 degrees upward.
    const float portrait = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(25.0f)) / 0.5625f));
    // Zero keeps no width. At 16:9 a 60 degree view is already about 91 degrees wide, and at
    // 0.5625 it is about 36 wide, which covers 30 but not 50.
    const Case cases[] = {
        {0.0f, 0.5625f, 60.0f}, {50.0f, 16.0f / 9.0f, 60.0f}, {50.0f, 0.5625f, portrait}, {30.0f, 0.5625f, 60.0f}};
    cs::Engine engine;
    auto& camera = camera_on(engine, "Eye");
    for (const Case& c : cases) {
        camera.least_width_fov = c.least;
        EXPECT_NEAR(camera.vertical_fov(c.aspect), c.vertical, 1e-3f) << c.least << " at " << c.aspect;
    }
    camera.least_width_fov = 50.0f;
    engine.input().screen_size = {720.0f, 1280.0f};
    const cs::Vec3 edge{std::tan(glm::radians(25.0f)) * 10.0f, 0.0f, 10.0f};
    EXPECT_NEAR(camera.world_to_viewport(edge).x, 1.0f, 1e-4f);
    // Half the width over the horizontal tangent equals half the height over the vertical one: 360
    // / 4.663 and 640 / 8.29 both give about 77.2.
    EXPECT_NEAR(camera.pixels_per_unit(10.0f, 1280.0f), 360.0f / (std::tan(glm::radians(25.0f)) * 10.0f), 1e-2f);
}

}  // namespace
