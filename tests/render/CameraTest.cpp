#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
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
    camera_on(other, "Elsewhere", "MainCamera");
    auto& side = camera_on(engine, "Side");
    EXPECT_EQ(cs::Camera::main(engine), &side);

    auto& main = camera_on(engine, "Main", "MainCamera");
    auto& spare = camera_on(engine, "Spare", "MainCamera");
    EXPECT_EQ(cs::Camera::main(engine), &main);
    main.object().set_active(false);
    EXPECT_EQ(cs::Camera::main(engine), &spare);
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

}  // namespace
