// The real screens laid out on a landscape window, a portrait phone and a wide phone, with and
// without a banner strip: what a player touches or reads stays on the screen, apart and inside
// its card.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Steps.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace cs {
namespace {

struct Shape {
    const char* name;
    Vec2 size;
    // The order is bottom, top, left, right: {72, 0} keeps 72 pixels at the bottom, and {50, 0,
    // 90, 0} keeps 50 at the bottom and 90 on the left.
    SafeInsets kept;  // strips kept clear: a banner's at the bottom, a notch's, a home bar's
};
// Each banner strip is a tenth of the shorter side: 72 of 720 and 108 of 1080.
constexpr Shape shapes[] = {
    {"1280x720", {1280, 720}, {}},
    {"720x1280", {720, 1280}, {}},
    {"2400x1080", {2400, 1080}, {}},
    {"720x1280 banner", {720, 1280}, {72, 0}},
    {"2400x1080 banner", {2400, 1080}, {108, 0}},
    {"2340x1080 notch left, home bar", {2340, 1080}, {50, 0, 90, 0}},
    {"1080x2340 notch, home bar", {1080, 2340}, {60, 100, 0, 0}},
};

// Climbs to the root and joins the names with slashes, the same form that find_path takes, so a
// path such as "Canvas/Missions" serves for both.
std::string path_of(const SceneObject& o) { return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name(); }

// True when the two cross by more than half a pixel on both axes; boxes that merely touch are
// apart. If one ends at 100, a neighbour that starts at 99.6 is clear of it and one that starts at
// 99 is not.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float slack = 0.5f;
    return a.min.x < b.max.x - slack && b.min.x < a.max.x - slack && a.min.y < b.max.y - slack &&
           b.min.y < a.max.y - slack;
}

// The margin shrinks the outer rectangle on every side and the slack forgives half a pixel of
// rounding: with a margin of 8 from an edge at 0, 7.5 passes and 7.4 fails.
bool inside(const ScreenRect& inner, const ScreenRect& outer, float margin = 0.0f) {
    constexpr float slack = 0.5f;
    return inner.min.x >= outer.min.x + margin - slack && inner.min.y >= outer.min.y + margin - slack &&
           inner.max.x <= outer.max.x - margin + slack && inner.max.y <= outer.max.y - margin + slack;
}

// Fractions are cut off, so two boxes that fail by less than a pixel can look as if they only
// touch in a message.
std::string show(const ScreenRect& r) {
    return "[" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " - " +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + "]";
}

// The object is only pointed to and belongs to the engine, so a result must not be used after its
// engine is gone.
struct Laid {
    SceneObject* object;
    ScreenRect rect;
    float scale;
};

// Checks what every screen owes the player and returns the rectangles by path for more.
std::map<std::string, Laid> check_screen(Engine& engine, const Shape& shape, const std::string& what) {
    UiWalker walker;
    // Set before safe_rect and walk, so that the rectangle to stay in and the layout itself go by
    // the same strips. The size is handed over as well, which lets one loaded scene be laid out at
    // every shape in turn.
    walker.set_insets(shape.kept);
    const ScreenRect safe = walker.safe_rect(shape.size);
    std::map<std::string, Laid> laid;
    std::vector<Laid> buttons;
    walker.walk(
        engine, shape.size,
        [&](SceneObject& o, const ScreenRect& r, float scale) {
            laid[path_of(o)] = {&o, r, scale};
            // Buttons get a list of their own because the map keeps one entry for a path: two
            // buttons of the same name under one parent are still compared here.
            if (o.get_component<Button>()) buttons.push_back({&o, r, scale});
        },
        UiSpaces::screen_only);
    const std::string where = what + " at " + shape.name;
    for (const auto& [path, l] : laid) {
        // An empty text shows nothing, so it may lie anywhere.
        const bool readable = l.object->get_component<Text>() && !l.object->get_component<Text>()->text.empty();
        if (readable || l.object->get_component<Button>()) {
            EXPECT_TRUE(inside(l.rect, safe)) << where << ": " << path << " " << show(l.rect) << " leaves the screen";
        }
        // A label belongs in its box.
        const SceneObject* parent = l.object->parent();
        // The count must come before the lookup: operator[] on a missing path would add an entry
        // with a null object to the map this loop is walking. Only a parent with an Image counts
        // as a box.
        if (readable && parent && parent->get_component<Image>() && laid.count(path_of(*parent))) {
            EXPECT_TRUE(inside(l.rect, laid[path_of(*parent)].rect)) << where << ": " << path << " leaves its box";
        }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The margin is 8 canvas units, scaled to pixels: at a scale of 1.5 a button must stay 12
        // pixels from the safe edge.
        EXPECT_TRUE(inside(buttons[i].rect, safe, 8.0f * buttons[i].scale))
            << where << ": " << path_of(*buttons[i].object) << " " << show(buttons[i].rect) << " has no margin";
        // Each pair is compared once, and only siblings: the buttons of an open panel may lie over
        // those of the HUD behind it.
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (buttons[i].object->parent() == buttons[j].object->parent()) {
                EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect))
                    << where << ": " << path_of(*buttons[i].object) << " and " << path_of(*buttons[j].object)
                    << " overlap";
            }
    }
    return laid;
}

// A kind's mission scene, one frame in.
std::unique_ptr<Engine> mission_of(const char* campaign) {
    EngineOptions options;
    // The campaign has to be in the options before the engine is built from them. The caller owns
    // the result and must keep it for as long as it uses a reference into it.
    options.campaign = campaign;
    auto engine = std::make_unique<Engine>(options);
    engine->load_scene_now("GamePlay");
    engine->step(1.0 / 60.0);
    return engine;
}

// The smallest rectangle round both. It joins an icon and its number into one box, so that the two
// are not tested against each other.
ScreenRect hull(const ScreenRect& a, const ScreenRect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

struct ShellScreens : ::testing::TestWithParam<const char*> {};

// The scene is loaded once and laid out again for every shape, with its pop-up panels open
// throughout.
TEST_P(ShellScreens, keep_their_buttons_and_texts_on_the_screen_apart_and_in_their_cards) {
    Engine engine;
    engine.load_scene_now(GetParam());
    engine.step(1.0 / 60.0);
    // One list serves all the scenes, so a path that a scene does not have is skipped.
    for (const char* panel : {"Canvas/GDPR_panel", "Canvas/Briefing/Description13", "Canvas/QuitMenu"})
        if (SceneObject* p = engine.find_path(panel)) p->set_active(true);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, GetParam());
        // Body and Box are siblings, so the label-in-its-box check in check_screen, which looks at
        // parents, does not compare them.
        if (laid.count("Canvas/GDPR_panel/Body")) {
            EXPECT_TRUE(inside(laid["Canvas/GDPR_panel/Body"].rect, laid["Canvas/GDPR_panel/Box"].rect)) << shape.name;
        }
        if (laid.count("Canvas/Missions")) {
            // All fifteen, Mission0 to Mission14, must come up in the layout at every shape, so a
            // grid that drops its last row on a narrow screen fails.
            for (int n = 0; n < 15; ++n) EXPECT_TRUE(laid.count("Canvas/Missions/Mission" + std::to_string(n))) << n;
        }
        // The bar that marks the chosen kind reads as its own mark, apart from the kind's name.
        for (const char* kind : {"Hero", "Hostage", "Checkpoint", "Vehicle"}) {
            const std::string card = std::string("Canvas/MissionKinds/") + kind;
            // Skips a scene without the cards and a card whose bar is not laid out.
            if (!laid.count(card + "/Chosen")) continue;
            EXPECT_FALSE(overlap(laid[card + "/Chosen"].rect, laid[card + "/Label"].rect))
                << shape.name << ": " << kind << "'s bar " << show(laid[card + "/Chosen"].rect) << " and its name "
                << show(laid[card + "/Label"].rect);
        }
    }
}

// These go to load_scene_now as they stand, so their spelling is part of the test.
INSTANTIATE_TEST_SUITE_P(Layout, ShellScreens, ::testing::Values("Splash", "MainManu", "LevelSelection", "Loading"));

TEST(HeroHud, boxes_never_overlap_and_every_panel_fits) {
    Engine engine;
    engine.load_scene_now("GamePlay");
    engine.step(1.0 / 60.0);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, "hud");
        // at() throws on a missing name, so a renamed box fails the test where operator[] would
        // compare an empty rectangle and pass.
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
        // Each pair once. These are pictures and texts as well as buttons, so the sibling check in
        // check_screen does not cover them.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second))
                    << shape.name << ": " << boxes[i].first << " " << show(boxes[i].second) << " and " << boxes[j].first
                    << " " << show(boxes[j].second);
        EXPECT_TRUE(inside(box("HealthFrame/HealthBar"), box("HealthFrame"))) << shape.name;
    }
    for (const char* panel : {"CompletePanel", "FailedPanel", "PausePanel", "GameCompletePanel"}) {
        // One panel at a time: it is closed again below so that the next is checked without it.
        // The HUD stays up behind, and its buttons are not compared with the panel's, as they have
        // different parents.
        engine.find_path(std::string("Canvas/") + panel)->set_active(true);
        for (const Shape& shape : shapes) check_screen(engine, shape, panel);
        engine.find_path(std::string("Canvas/") + panel)->set_active(false);
    }
}

// The follow camera frames the hero where the thumbs are not: on a portrait phone too, no part of
// the flying hero is drawn behind the stick, UP and DOWN, RAY or FIRE.
TEST(HeroHud, the_hero_stands_clear_of_the_touch_controls_on_every_screen) {
    Engine engine;
    // The touch screen brings up the on-screen controls that the hero is compared with; in key
    // mode there could be none to compare.
    engine.input().touch_screen = true;
    engine.load_scene_now("GamePlay");
    test::seconds(engine, 7.0);  // past the intro's camera
    SceneObject* hero = engine.find_path("Superman");
    ASSERT_NE(hero, nullptr);
    for (const Shape& shape : shapes) {
        // The camera must project for this shape before its picture is compared with the layout.
        // No step runs between the shapes, so the hero and the camera stay where they are and the
        // screen alone changes.
        engine.input().screen_size = shape.size;
        Camera* camera = Camera::main(engine);
        ASSERT_NE(camera, nullptr);
        // The intro's camera frames the hero in its own way, so the test is worth something only
        // once the follow camera is the main one.
        ASSERT_EQ(camera->object().name(), "MainCamera");
        // Where the hero's body is drawn: the centres of its meshes on the screen (not the guide
        // arrow over it nor the shadow under it).
        ScreenRect drawn{Vec2(1e9f), Vec2(-1e9f)};
        // A lambda cannot name itself, so it is handed itself to recurse with. The rectangle above
        // starts inside out, and the first mesh centre sets both of its corners.
        const auto gather = [&](auto& self, SceneObject& o) -> void {
            if (o.get_component<MeshRenderer>()) {
                const Vec3 v = camera->world_to_viewport(o.position());
                // From viewport fractions to pixels, to match the layout's rectangles: {0.5, 0.5}
                // on 720x1280 becomes {360, 640}.
                const Vec2 p = Vec2(v.x, v.y) * shape.size;
                drawn = {glm::min(drawn.min, p), glm::max(drawn.max, p)};
            }
            // Leaving out a child leaves out everything below it too. A child switched off is not
            // drawn, so it does not count.
            for (const auto& child : o.children())
                if (child->active_in_hierarchy() && child->name() != "Arrow" && child->name() != "BlobShadow")
                    self(self, *child);
        };
        gather(gather, *hero);
        UiWalker walker;
        walker.set_insets(shape.kept);
        walker.walk(
            engine, shape.size,
            [&](SceneObject& o, const ScreenRect& r, float) {
                // Matched by the object's own name, so a control may move to another parent
                // without a change here.
                for (const char* control : {"MoveStick", "RiseButton", "SinkButton", "RayButton", "FireButton"}) {
                    if (o.name() != control) continue;
                    EXPECT_FALSE(overlap(drawn, r)) << shape.name << ": the hero " << show(drawn) << " is drawn behind "
                                                    << control << " " << show(r);
                }
            },
            UiSpaces::screen_only);
    }
}

// Every kind's HUD with its how-to-play card up, as a first mission starts: the HUD's boxes stand
// apart, and the card covers none of them (nor the crosshair the player aims with), its GOT IT
// beside or under the text and never over it.
struct KindHud {
    const char* campaign;
    // Names in both lists are paths below "Canvas/".
    std::vector<const char*> boxes;        // never over each other, nor under the card
    std::vector<const char*> card_clears;  // only the card must keep off these
};

// GoogleTest finds this by the type's namespace and prints the campaign for a failing case in
// place of the struct's raw bytes.
void PrintTo(const KindHud& kind, std::ostream* out) { *out << kind.campaign; }

struct KindHuds : ::testing::TestWithParam<KindHud> {};

TEST_P(KindHuds, keep_the_how_to_play_card_off_the_hud_and_its_button_off_the_text) {
    const KindHud& kind = GetParam();
    // Holds the mission for the whole test; the reference below points into it.
    auto owned = mission_of(kind.campaign);
    Engine& engine = *owned;
    // The card is opened by hand, and no step follows, so the game's own logic cannot close it
    // between the shapes.
    engine.find_path("Canvas/HowToPlayCard")->set_active(true);
    // The hero's crosshair shows once the intro's camera hands over.
    if (SceneObject* crosshair = engine.find_path("Canvas/Crosshair")) crosshair->set_active(true);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, std::string(kind.campaign) + " hud");
        // Reports a missing name and carries on with an empty rectangle, so that one run lists
        // everything that is absent; at() would end the test at the first.
        const auto rect = [&](const char* name) {
            const auto it = laid.find(std::string("Canvas/") + name);
            if (it == laid.end()) ADD_FAILURE() << kind.campaign << ": Canvas/" << name << " is not laid out";
            return it == laid.end() ? ScreenRect{} : it->second.rect;
        };
        const ScreenRect card = rect("HowToPlayCard");
        for (std::size_t i = 0; i < kind.boxes.size(); ++i) {
            EXPECT_FALSE(overlap(card, rect(kind.boxes[i])))
                << kind.campaign << " " << shape.name << ": the card " << show(card) << " covers " << kind.boxes[i]
                << " " << show(rect(kind.boxes[i]));
            // The boxes must also keep clear of each other, each pair tested once.
            for (std::size_t j = i + 1; j < kind.boxes.size(); ++j)
                EXPECT_FALSE(overlap(rect(kind.boxes[i]), rect(kind.boxes[j])))
                    << kind.campaign << " " << shape.name << ": " << kind.boxes[i] << " " << show(rect(kind.boxes[i]))
                    << " and " << kind.boxes[j] << " " << show(rect(kind.boxes[j]));
        }
        // These are compared with the card alone, not with each other or with the boxes.
        for (const char* name : kind.card_clears)
            EXPECT_FALSE(overlap(card, rect(name)))
                << kind.campaign << " " << shape.name << ": the card covers " << name << " " << show(rect(name));
        const ScreenRect body = rect("HowToPlayCard/Body"), close = rect("HowToPlayCard/Close");
        EXPECT_TRUE(inside(body, card) && inside(close, card)) << kind.campaign << " " << shape.name;
        // The text and its button are siblings, but check_screen compares only buttons with
        // buttons, so this pair needs a test of its own.
        EXPECT_FALSE(overlap(body, close))
            << kind.campaign << " " << shape.name << ": GOT IT " << show(close) << " over the text " << show(body);
    }
}

// The last argument names each case after its campaign, so the campaigns must differ and use only
// letters and digits, or underscores.
INSTANTIATE_TEST_SUITE_P(
    Layout, KindHuds,
    ::testing::Values(
        KindHud{
            "hero", {"ScoreIcon", "CoinIcon", "TimeBox", "HealthFrame", "LazerFrame", "PauseButton", "Crosshair"}, {}},
        KindHud{"vehicle", {"BalanceBox", "TimeBox", "PauseButton"}, {"TargetText"}},
        KindHud{"hostage", {"GuardsPanel", "Magazine", "PauseButton"}, {"Title", "Objective", "Hint"}},
        KindHud{"checkpoint", {"ScoreIcon", "PauseButton", "Crosshair", "RoundsText"}, {}}),
    [](const auto& info) { return std::string(info.param.campaign); });

// The hostage's alert when the guards hear a shot sits clear of the words and counts above it.
TEST(HostageHud, the_alert_covers_none_of_the_hud_s_words) {
    auto owned = mission_of("hostage");
    Engine& engine = *owned;
    // Shown by hand rather than by a shot. No step runs afterwards, so it stays up for every
    // shape.
    engine.find_path("Canvas/AlertNotice")->set_active(true);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, "hostage alert");
        // Only the alert is compared with the rest; at() makes a missing name fail the test.
        const ScreenRect alert = laid.at("Canvas/AlertNotice").rect;
        for (const char* name : {"Title", "Objective", "Hint", "GuardsPanel", "Magazine", "PauseButton"}) {
            const ScreenRect r = laid.at(std::string("Canvas/") + name).rect;
            EXPECT_FALSE(overlap(alert, r))
                << shape.name << ": the alert " << show(alert) << " covers " << name << " " << show(r);
        }
    }
}

// A vehicle mission's time-out: "TIME UP!" and the dialog it opens are read together.
TEST(VehicleHud, time_up_and_its_dialog_never_overlap) {
    auto owned = mission_of("vehicle");
    Engine& engine = *owned;
    // Both are opened by hand, so the test need not wait for the clock to run out.
    engine.find_path("Canvas/TimeUp")->set_active(true);
    engine.find_path("Canvas/GameOverDial")->set_active(true);
    for (const Shape& shape : shapes) {
        auto laid = check_screen(engine, shape, "time-out");
        // The dialog's parts are listed and not the dialog itself, which holds them and would
        // overlap each one.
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
