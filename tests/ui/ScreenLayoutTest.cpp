// The real screens laid out on a landscape window, a portrait phone and a wide phone, with and
// without a banner strip: what a player touches or reads stays on the screen, apart and inside
// its card.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace cs {
namespace {

struct Shape {
    const char* name;
    Vec2 size;
    float banner;  // the strip kept clear at the bottom
};
constexpr Shape shapes[] = {
    {"1280x720", {1280, 720}, 0},
    {"720x1280", {720, 1280}, 0},
    {"2400x1080", {2400, 1080}, 0},
    {"720x1280 banner", {720, 1280}, 72},
    {"2400x1080 banner", {2400, 1080}, 108},
};

std::string path_of(const SceneObject& o) { return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name(); }

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float slack = 0.5f;
    return a.min.x < b.max.x - slack && b.min.x < a.max.x - slack && a.min.y < b.max.y - slack &&
           b.min.y < a.max.y - slack;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer, float margin = 0.0f) {
    constexpr float slack = 0.5f;
    return inner.min.x >= outer.min.x + margin - slack && inner.min.y >= outer.min.y + margin - slack &&
           inner.max.x <= outer.max.x - margin + slack && inner.max.y <= outer.max.y - margin + slack;
}

std::string show(const ScreenRect& r) {
    return "[" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " - " +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + "]";
}

struct Laid {
    SceneObject* object;
    ScreenRect rect;
    float scale;
};

// Checks what every screen owes the player and returns the rectangles by path for more.
std::map<std::string, Laid> check_screen(Engine& engine, const Shape& shape, const std::string& what) {
    UiWalker walker;
    walker.set_insets({shape.banner, 0});
    const ScreenRect safe = walker.safe_rect(shape.size);
    std::map<std::string, Laid> laid;
    std::vector<Laid> buttons;
    walker.walk(
        engine, shape.size,
        [&](SceneObject& o, const ScreenRect& r, float scale) {
            laid[path_of(o)] = {&o, r, scale};
            if (o.get_component<Button>()) buttons.push_back({&o, r, scale});
        },
        UiSpaces::screen_only);
    const std::string where = what + " at " + shape.name;
    for (const auto& [path, l] : laid) {
        const bool readable = l.object->get_component<Text>() && !l.object->get_component<Text>()->text.empty();
        if (readable || l.object->get_component<Button>()) {
            EXPECT_TRUE(inside(l.rect, safe)) << where << ": " << path << " " << show(l.rect) << " leaves the screen";
        }
        // A label belongs in its box.
        const SceneObject* parent = l.object->parent();
        if (readable && parent && parent->get_component<Image>() && laid.count(path_of(*parent))) {
            EXPECT_TRUE(inside(l.rect, laid[path_of(*parent)].rect)) << where << ": " << path << " leaves its box";
        }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(inside(buttons[i].rect, safe, 8.0f * buttons[i].scale))
            << where << ": " << path_of(*buttons[i].object) << " " << show(buttons[i].rect) << " has no margin";
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (buttons[i].object->parent() == buttons[j].object->parent()) {
                EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect))
                    << where << ": " << path_of(*buttons[i].object) << " and " << path_of(*buttons[j].object)
                    << " overlap";
            }
    }
    return laid;
}

ScreenRect hull(const ScreenRect& a, const ScreenRect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

struct ShellScreens : ::testing::TestWithParam<const char*> {};

TEST_P(ShellScreens, keep_their_buttons_and_texts_on_the_screen_apart_and_in_their_cards) {
    Engine engine;
    engine.load_scene_now(GetParam());
    engine.step(1.0 / 60.0);
    for (const char* panel : {"Canvas/GDPR_panel", "Canvas/Briefing/Description13"})
        if (SceneObject* p = engine.find_path(panel)) p->set_active(true);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, GetParam());
        if (laid.count("Canvas/GDPR_panel/Body")) {
            EXPECT_TRUE(inside(laid["Canvas/GDPR_panel/Body"].rect, laid["Canvas/GDPR_panel/Box"].rect)) << shape.name;
        }
        if (laid.count("Canvas/Missions")) {
            for (int n = 0; n < 15; ++n) EXPECT_TRUE(laid.count("Canvas/Missions/Mission" + std::to_string(n))) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, ShellScreens, ::testing::Values("Splash", "MainManu", "LevelSelection", "Loading"));

TEST(HeroHud, boxes_never_overlap_and_every_panel_fits) {
    Engine engine;
    engine.load_scene_now("GamePlay");
    engine.step(1.0 / 60.0);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, "hud");
        const auto box = [&](const char* name) { return laid.at(std::string("Canvas/") + name).rect; };
        const std::vector<std::pair<const char*, ScreenRect>> boxes = {
            {"enemies", hull(box("ScoreIcon"), box("ScoreText"))},
            {"coins", hull(box("CoinIcon"), box("CoinText"))},
            {"clock", box("TimeBox")},
            {"health", box("HealthFrame")},
            {"laser", box("LazerFrame")},
            {"pause", box("PauseButton")},
            {"fire", box("FireButton")},
        };
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second))
                    << shape.name << ": " << boxes[i].first << " " << show(boxes[i].second) << " and " << boxes[j].first
                    << " " << show(boxes[j].second);
        EXPECT_TRUE(inside(box("HealthFrame/HealthBar"), box("HealthFrame"))) << shape.name;
    }
    for (const char* panel : {"CompletePanel", "FailedPanel", "PausePanel", "GameCompletePanel"}) {
        engine.find_path(std::string("Canvas/") + panel)->set_active(true);
        for (const Shape& shape : shapes) check_screen(engine, shape, panel);
        engine.find_path(std::string("Canvas/") + panel)->set_active(false);
    }
}

// A vehicle mission's time-out: "TIME UP!" and the dialog it opens are read together.
TEST(VehicleHud, time_up_and_its_dialog_never_overlap) {
    EngineOptions options;
    options.campaign = "vehicle";
    Engine engine(options);
    engine.load_scene_now("GamePlay");
    engine.step(1.0 / 60.0);
    engine.find_path("Canvas/TimeUp")->set_active(true);
    engine.find_path("Canvas/GameOverDial")->set_active(true);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, "time-out");
        const char* names[] = {
            "TimeUp",           "TimeBox", "GameOverDial/Title", "GameOverDial/Message", "GameOverDial/Replay",
            "GameOverDial/Menu"};
        for (std::size_t i = 0; i < std::size(names); ++i)
            for (std::size_t j = i + 1; j < std::size(names); ++j) {
                const ScreenRect a = laid.at(std::string("Canvas/") + names[i]).rect;
                const ScreenRect b = laid.at(std::string("Canvas/") + names[j]).rect;
                EXPECT_FALSE(overlap(a, b))
                    << shape.name << ": " << names[i] << " " << show(a) << " and " << names[j] << " " << show(b);
            }
    }
}

}  // namespace
}  // namespace cs
