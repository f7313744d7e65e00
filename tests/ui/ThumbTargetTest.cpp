// Every button of every screen is a thumb's target on a phone: at least 44 CSS pixels on its
// short side from a 360x640 screen up, in portrait and landscape, and apart from the buttons
// beside it, with every panel that can show over the screen shown in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace cs {
namespace {

constexpr float thumb = 44.0f;
// Phone screens in CSS pixels, both ways up.
constexpr Vec2 screens[] = {{360, 640}, {640, 360}, {390, 844}, {844, 390}};

// The parents' names come first through the recursion, so a failure names a button from its root
// down, as in "Canvas/Panel/Button"; scenes may hold several buttons of one name.
std::string path_of(const SceneObject& o) { return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name(); }

// Rectangles that merely touch are apart, and half a pixel of slack absorbs rounding: with a
// ending at x = 100, a b starting at 99.6 passes and one starting at 99.4 overlaps. Both axes must
// overlap for the pair to count.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

// The panels of a screen: its canvas's children that cover it (a drawn full-screen image).
std::vector<SceneObject*> panels_of(Engine& engine) {
    std::vector<SceneObject*> out;
    engine.for_each_object([&](SceneObject& o) {
        const auto* rect = o.get_component<UiRect>();
        const auto* image = o.get_component<Image>();
        // Only panels switched off in the scene are wanted: those already on are part of the first
        // check, and the test switches each one off again afterwards.
        if (rect && rect->stretch && image && o.parent() && o.parent()->name() == "Canvas" && !o.active_self())
            out.push_back(&o);
        return true;
    });
    return out;
}

void check_buttons(Engine& engine, const std::string& what) {
    UiWalker walker;
    for (const Vec2 screen : screens) {
        struct Seen {
            const SceneObject* object;
            ScreenRect rect;
        };
        std::vector<Seen> buttons;
        walker.walk(
            engine, screen,
            [&](SceneObject& o, const ScreenRect& r, float) {
                // Only buttons that can be pressed now are measured, with the rectangle the walker
                // placed for this screen, not the size stored in the scene.
                if (auto* b = o.get_component<Button>(); b && b->pressable()) buttons.push_back({&o, r});
            },
            UiSpaces::screen_only);
        const std::string where = what + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Vec2 size = buttons[i].rect.size();
            // The shorter side decides, so a 200x40 button fails; the 0.01 forgives float error
            // from scaling the canvas.
            EXPECT_GE(std::min(size.x, size.y), thumb - 0.01f)
                << where << ": " << path_of(*buttons[i].object) << " is " << size.x << "x" << size.y;
            // Starting at i + 1 takes each pair once. Only siblings are compared, as a button on
            // an open panel may well lie over one of the screen beneath.
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                if (buttons[i].object->parent() == buttons[j].object->parent()) {
                    EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect))
                        << where << ": " << path_of(*buttons[i].object) << " and " << path_of(*buttons[j].object);
                }
        }
    }
}

struct Screen {
    const char* campaign;
    const char* scene;
};

struct ThumbTargets : ::testing::TestWithParam<Screen> {};

TEST_P(ThumbTargets, every_button_is_a_thumb_s_target_apart_from_its_neighbours) {
    EngineOptions options;
    options.campaign = GetParam().campaign;
    Engine engine(options);
    // Set before the scene loads and takes its first step, so that a layout depending on touch is
    // already the phone's when it is measured.
    engine.input().touch_screen = true;
    engine.load_scene_now(GetParam().scene);
    engine.step(1.0 / 60.0);
    const std::string what = std::string(GetParam().campaign) + " " + GetParam().scene;
    check_buttons(engine, what);
    // The panels are gathered before any is switched on, and each is switched off before the next,
    // so every check sees the screen with one added panel.
    for (SceneObject* panel : panels_of(engine)) {
        panel->set_active(true);
        check_buttons(engine, what + " " + panel->name());
        panel->set_active(false);
    }
}

// The campaign is part of the test's name because "GamePlay" and "Loading" occur in more than one
// campaign and GoogleTest needs unique names.
INSTANTIATE_TEST_SUITE_P(Phones, ThumbTargets,
                         ::testing::Values(Screen{"hero", "Splash"}, Screen{"hero", "MainManu"},
                                           Screen{"hero", "LevelSelection"}, Screen{"hero", "Loading"},
                                           Screen{"hero", "GamePlay"}, Screen{"hostage", "GamePlay"},
                                           Screen{"hostage", "GameOver"}, Screen{"checkpoint", "GamePlay"},
                                           Screen{"vehicle", "GamePlay"}, Screen{"vehicle", "Loading"}),
                         [](const auto& info) { return std::string(info.param.campaign) + "_" + info.param.scene; });

}  // namespace
}  // namespace cs
