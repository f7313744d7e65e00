// Pointers as the window and the sim route them: buttons first (a panel shields what is under
// it), then sticks, then drags on the open view; several fingers at once.
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include "platform/services/VirtualButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchStick.h"

namespace cs {
namespace {

// A 1280x720 HUD: a stick bottom-left (centre 150,150, radius 110), a held RISE button holding
// the virtual button "Rise" (centre 400,150) and a full-screen panel that can go up over them.
struct RouterFixture : ::testing::Test {
    // Members are built in the order they are declared, and the router takes the engine and the
    // walker, so both must stay above it.
    Engine engine;
    UiWalker walker;
    PointerRouter router{engine, walker};
    SceneObject* canvas = nullptr;
    SceneObject* panel = nullptr;
    Button* rise = nullptr;
    TouchStick* stick = nullptr;

    void SetUp() override {
        canvas = &engine.create_object("Canvas");
        canvas->add_component<Canvas>();
        SceneObject& s = ui("MoveStick", canvas, {150, 150}, {220, 220});
        s.add_component<Image>();
        stick = &s.add_component<TouchStick>();
        ui("Knob", &s, {0, 0}, {96, 96}, {0.5f, 0.5f}).add_component<Image>();
        SceneObject& r = ui("RiseButton", canvas, {400, 150}, {110, 92});
        r.add_component<Image>();
        auto& hold = r.add_component<VirtualButton>();
        hold.button = "Rise";
        rise = &r.add_component<Button>();
        // Down and Up are found by name in the component's registered info, so a press of the
        // Button reaches the VirtualButton on the same object and its release does too.
        for (auto [list, op] : {std::pair{&rise->on_down, "Down"}, std::pair{&rise->on_up, "Up"}}) {
            Binding b;
            b.target = r.ref();
            b.cls = &hold.info();
            b.operation = hold.info().operation(op);
            list->push_back(b);
        }
        // Made after the stick and RISE, so it follows them among the canvas's children, and left
        // inactive so that only a test that raises it meets it.
        panel = &ui("Panel", canvas, {0, 0}, {0, 0});
        panel->get_component<UiRect>()->stretch = true;
        panel->add_component<Image>();
        panel->set_active(false);
    }

    // With the default anchor the offset is the centre's place from the parent's bottom-left
    // corner: {150, 150} with size 220 spans 40 to 260 both ways. The knob's anchor of a half puts
    // it at the stick's middle instead.
    SceneObject& ui(const char* name, SceneObject* parent, Vec2 offset, Vec2 size, Vec2 anchor = {0, 0}) {
        SceneObject& o = engine.create_object(name, parent);
        auto& rect = o.add_component<UiRect>();
        rect.anchor = anchor;
        rect.offset = offset;
        rect.size = size;
        return o;
    }

    // The router goes first so that the step runs on this frame's input, and both get the same
    // length of time. Drags and held buttons are read after it.
    void frame() {
        router.begin_frame(1.0 / 60.0);
        engine.step(1.0 / 60.0);
    }
    // Read straight from the input: a stick follows its finger at once, so the tests check this
    // without running a frame.
    Vec2 axes() { return {engine.input().axis("Move X"), engine.input().axis("Move Y")}; }
};

TEST_F(RouterFixture, the_stick_flies_by_the_finger_s_place_from_its_centre) {
    struct Case {
        const char* what;
        Vec2 finger;
        Vec2 expected;
    };
    // The dead zone is 0.15 of the 110 radius, 16.5 pixels, so {160, 155}, about 11 from the
    // centre, gives nothing. The rest of the way is stretched to 0..1: half right is 16.5 + 46.75
    // = 63.25 pixels, and (0.575 - 0.15) / 0.85 = 0.5. Past the rim the length stops at 1, which
    // leaves 0.7071 on each axis of the diagonal.
    const Case cases[] = {
        {"centre: still", {150, 150}, {0, 0}},
        {"inside the dead zone", {160, 155}, {0, 0}},
        {"full up: ahead", {150, 260}, {0, 1}},
        {"beyond the rim: still full", {150, 400}, {0, 1}},
        {"half right", {150 + 0.15f * 110 + 0.425f * 110, 150}, {0.5f, 0}},
        {"down and left, full", {150 - 200, 150 - 200}, {-0.70710677f, -0.70710677f}},
    };
    for (const Case& c : cases) {
        // Landing on the centre gives no push, so what is read next comes from the move alone.
        router.down(1, {150, 150}, true);
        router.move(1, c.finger, true);
        EXPECT_NEAR(axes().x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(axes().y, c.expected.y, 1e-4f) << c.what;
        router.up(1, c.finger, true);
        EXPECT_EQ(axes(), Vec2(0.0f)) << c.what << ": lifting the finger stops";
    }
    // A finger that lands on the stick's rim already steers.
    router.down(1, {150, 260}, true);
    EXPECT_NEAR(axes().y, 1.0f, 1e-4f);
    router.up(1, {150, 260}, true);
}

TEST_F(RouterFixture, one_thumb_flies_while_the_other_holds_rise_and_a_third_drags_the_view) {
    router.down(1, {150, 150}, true);
    router.move(1, {150, 260}, true);
    router.down(2, {400, 150}, true);
    router.down(3, {800, 400}, true);
    router.move(3, {850, 420}, true);
    frame();
    EXPECT_NEAR(axes().y, 1.0f, 1e-4f);
    EXPECT_TRUE(engine.input().button("Rise"));
    // The third finger went from {800, 400} to {850, 420}: 50 across and 20 up, turned into an
    // axis with the same frame time as the router was given.
    EXPECT_FLOAT_EQ(engine.input().axis("Mouse X"), drag_turn_axis(50, 1.0 / 60.0));
    EXPECT_FLOAT_EQ(engine.input().axis("Mouse Y"), drag_turn_axis(20, 1.0 / 60.0));
    EXPECT_EQ(engine.input().touches().size(), 3u);

    // A finger on the stick or a button turns nothing when it moves.
    router.move(1, {200, 260}, true);
    // The third finger rests during this frame, so exactly zero also shows that the last frame's
    // 50 pixels are not counted twice.
    router.move(2, {450, 160}, true);
    frame();
    EXPECT_EQ(engine.input().axis("Mouse X"), 0.0f);

    router.up(2, {450, 160}, true);
    frame();
    EXPECT_FALSE(engine.input().button("Rise")) << "rise lets go with its finger, even off the button";
    EXPECT_NE(axes(), Vec2(0.0f)) << "the stick's finger still holds it";
}

TEST_F(RouterFixture, a_panel_shields_the_controls_under_it) {
    panel->set_active(true);
    // Without the panel this finger would fly full ahead, as on the stick's rim, and the next one
    // would press RISE at its centre.
    router.down(1, {150, 260}, true);
    router.down(2, {400, 150}, true);
    router.move(1, {150, 300}, true);
    frame();
    EXPECT_EQ(axes(), Vec2(0.0f));
    EXPECT_FALSE(engine.input().button("Rise"));
    EXPECT_EQ(engine.input().axis("Mouse X"), 0.0f) << "a panel is no open view to drag";
    EXPECT_EQ(engine.input().touches().size(), 2u) << "the game still sees the fingers";
}

TEST_F(RouterFixture, a_drag_that_starts_on_a_scope_drawn_in_line_with_the_view_still_turns) {
    SceneObject& scope = ui("Scope", canvas, {0, 0}, {0, 0});
    scope.get_component<UiRect>()->stretch = true;
    scope.get_component<UiRect>()->whole_screen = true;
    ui("Rim", &scope, {0, 0}, {400, 720}).add_component<Image>();
    router.down(1, {200, 400}, true);
    router.move(1, {230, 400}, true);
    frame();
    EXPECT_FLOAT_EQ(engine.input().axis("Mouse X"), drag_turn_axis(30, 1.0 / 60.0));
}

TEST_F(RouterFixture, the_hud_keeps_inside_the_device_s_safe_area) {
    // Walks the whole layout to pick out one object's rectangle. It uses the walker the router was
    // given, so the test sees the layout that the router hits against.
    const auto stick_rect = [&] {
        ScreenRect found;
        walker.walk(engine, engine.input().screen_size, [&](SceneObject& o, const ScreenRect& r, float) {
            if (&o == &stick->object()) found = r;
        });
        return found;
    };
    router.lay_out();
    const ScreenRect before = stick_rect();
    // The left inset comes first here and the bottom one last.
    engine.input().safe_area = {47, 0, 0, 21};  // a notch on the left, a home bar below
    router.lay_out();
    const ScreenRect after = stick_rect();
    // The canvas fits the safe rectangle (a little smaller) and the stick keeps its margin there.
    EXPECT_GT(after.min.x, before.min.x + 40);
    // The bounds are a little under the insets of 47 and 21 because the smaller canvas also
    // shrinks the stick's own margin of 40 pixels.
    EXPECT_GT(after.min.y, before.min.y + 15);
    // The finger lands where the stick now is: its top edge flies ahead.
    router.down(1, {(after.min.x + after.max.x) * 0.5f, after.max.y}, true);
    EXPECT_NEAR(axes().y, 1.0f, 1e-4f);
}

TEST_F(RouterFixture, a_button_held_when_a_panel_comes_up_lets_go) {
    router.down(2, {400, 150}, true);
    frame();
    // Stops the test here if the press never took, since letting go would then prove nothing.
    ASSERT_TRUE(rise->held());
    panel->set_active(true);  // the other thumb paused
    frame();
    EXPECT_FALSE(rise->held());
    // The Button is checked after one frame, and the virtual button it drives gets one more before
    // it is read.
    frame();
    EXPECT_FALSE(engine.input().button("Rise"));
    router.up(2, {400, 150}, true);  // lifting later clicks nothing
    panel->set_active(false);
    frame();
    EXPECT_FALSE(engine.input().button("Rise"));
}

// No frame runs in this test: hiding the stick must clear the axes by itself, and the same finger
// moving on must not bring them back.
TEST_F(RouterFixture, a_stick_hidden_under_a_finger_lets_go) {
    router.down(1, {150, 260}, true);
    ASSERT_NE(axes(), Vec2(0.0f));
    stick->object().set_active(false);
    EXPECT_EQ(axes(), Vec2(0.0f));
    router.move(1, {150, 300}, true);
    EXPECT_EQ(axes(), Vec2(0.0f));
}

}  // namespace
}  // namespace cs
