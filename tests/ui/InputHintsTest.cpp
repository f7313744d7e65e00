// Hints follow the hands in use: touch hints and on-screen controls on a touch screen, key hints
// with a keyboard, switched as the player changes.
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/InputHints.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

TEST(InputHints, show_touch_or_key_hints_as_the_player_plays) {
    Engine engine;
    SceneObject& canvas = engine.create_object("Canvas");
    SceneObject& touch = engine.create_object("Touch", &canvas);
    SceneObject& keys = engine.create_object("Keys", &canvas);
    auto& hints = canvas.add_component<InputHints>();
    hints.touch_only.push_back(touch.ref());
    hints.keys_only.push_back(keys.ref());
    for (const bool on_touch : {true, false, true}) {
        engine.input().touch_screen = on_touch;
        engine.step(1.0 / 60.0);
        EXPECT_EQ(touch.active_self(), on_touch);
        EXPECT_EQ(keys.active_self(), !on_touch);
    }
}

}  // namespace
}  // namespace cs
