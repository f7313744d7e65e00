/*
 * Checks the UI's geometry and hit testing against rectangles worked out by hand. The first tests
 * call the pure functions for canvas scale, grid and anchors; the rest build a small HUD in an
 * Engine and ask a UiWalker where objects land and which button a point, a name or the back key
 * reaches. Coordinates have y pointing up, with the origin at the bottom left. No test steps the
 * engine: a change to an object shows in the next walk.
 */
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"

namespace cs {
namespace {

constexpr Vec2 reference{1280.0f, 720.0f};

// The scale is the smaller of two ratios, short side to short side and long to long. For 2400x1080
// these are 1080/720 = 1.5 and 2400/1280 = 1.875, so 1.5 wins; for the square, 1000/1280 is below
// 1000/720.
TEST(UiLayout, canvas_matches_the_short_side_without_overflowing_the_long_one) {
    EXPECT_FLOAT_EQ(canvas_scale(reference, {1280.0f, 720.0f}), 1.0f);
    EXPECT_FLOAT_EQ(canvas_scale(reference, {2560.0f, 1440.0f}), 2.0f);
    EXPECT_FLOAT_EQ(canvas_scale(reference, {720.0f, 1280.0f}), 1.0f) << "portrait phone";
    EXPECT_FLOAT_EQ(canvas_scale(reference, {2400.0f, 1080.0f}), 1.5f) << "wide phone";
    EXPECT_FLOAT_EQ(canvas_scale(reference, {1000.0f, 1000.0f}), 1000.0f / 1280.0f)
        << "square: the long side bounds it";
    // A reference with a zero side has no usable ratio, so the scale falls back to 1.
    EXPECT_FLOAT_EQ(canvas_scale({0.0f, 720.0f}, {800.0f, 600.0f}), 1.0f);
}

TEST(UiLayout, grid_fills_rows_as_wide_as_its_rectangle_and_shrinks_to_fit) {
    UiGrid grid;
    grid.cell = {100, 50};
    grid.spacing = {20, 10};
    struct Case {
        const char* what;
        Vec2 area;
        int count, max_columns;
        float scale;
        int columns;
        float drawn_scale;
    };
    // Five cells of 100 with four gaps of 20 need exactly 580, so 579 holds four. Fifteen cells in
    // five columns make three rows, 3 * 50 + 2 * 10 = 170 high, which a height of 110 shrinks by
    // 110/170. At scale 2 the five need 1160, and a width of 50 draws the single 100-wide column
    // at half size.
    const Case cases[] = {
        {"five fit across", {580, 400}, 15, 0, 1.0f, 5, 1.0f},
        {"one pixel short: four", {579, 400}, 15, 0, 1.0f, 4, 1.0f},
        {"a column limit", {580, 400}, 15, 3, 1.0f, 3, 1.0f},
        {"fewer children than room", {580, 400}, 2, 0, 1.0f, 2, 1.0f},
        {"narrower than a cell: one column, shrunk", {50, 400}, 2, 0, 1.0f, 1, 0.5f},
        {"too tall: shrunk to the height", {580, 110}, 15, 0, 1.0f, 5, 110.0f / 170.0f},
        {"scaled canvas", {1160, 800}, 15, 0, 2.0f, 5, 2.0f},
    };
    for (const Case& c : cases) {
        // Zero sets no limit on the columns; the rectangle and the number of children then decide.
        grid.columns = c.max_columns;
        // The area starts away from the origin, so a layout that forgot to add its corner would
        // fail the bounds below.
        const ScreenRect area{{10, 20}, Vec2{10, 20} + c.area};
        const GridLayout g = lay_out_grid(grid, area, c.scale, c.count);
        EXPECT_EQ(g.columns, c.columns) << c.what;
        EXPECT_FLOAT_EQ(g.scale, c.drawn_scale) << c.what;
        for (int i = 0; i < c.count; ++i) {
            const ScreenRect r = g.cell_rect(i);
            EXPECT_GE(r.min.x, area.min.x - 1e-3f) << c.what << " cell " << i;
            EXPECT_LE(r.max.x, area.max.x + 1e-3f) << c.what << " cell " << i;
            EXPECT_GE(r.min.y, area.min.y - 1e-3f) << c.what << " cell " << i;
            EXPECT_LE(r.max.y, area.max.y + 1e-3f) << c.what << " cell " << i;
            // The first cell of a row has no left neighbour to compare with: with five columns,
            // cells 5 and 10 are skipped.
            if (i > 0 && i % c.columns != 0) {
                EXPECT_GT(r.min.x, g.cell_rect(i - 1).max.x) << c.what << " cell " << i;
            }
        }
    }
}

TEST(UiLayout, anchors_pivots_offsets_and_stretch) {
    const ScreenRect parent{{100.0f, 50.0f}, {500.0f, 250.0f}};  // 400 x 200
    struct Case {
        const char* what;
        Vec2 anchor, pivot, offset, size;
        bool stretch;
        float scale;
        ScreenRect expected;
    };
    // The anchor picks a point of the parent, the scaled offset moves it, and the pivot says which
    // point of the scaled rectangle lands there. In the scaled case the anchor (500, 50) moves by
    // 2 * (-60, 60) to (380, 170), and a 160x160 square centred there spans 300 to 460 by 90 to
    // 250. In the top-left case (100, 250) moves to (130, 210), which is the middle of the left
    // edge.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, false, 1.0f, {{250, 130}, {350, 170}}},
        {"top-left corner, pivot left", {0, 1}, {0, 0.5f}, {30, -40}, {180, 56}, false, 1.0f, {{130, 182}, {310, 238}}},
        {"bottom-right, scaled", {1, 0}, {0.5f, 0.5f}, {-60, 60}, {80, 80}, false, 2.0f, {{300, 90}, {460, 250}}},
        {"stretch ignores the rest", {0, 0}, {0, 0}, {99, 99}, {1, 1}, true, 3.0f, parent},
    };
    for (const Case& c : cases) {
        UiRect r;
        r.anchor = c.anchor;
        r.pivot = c.pivot;
        r.offset = c.offset;
        r.size = c.size;
        r.stretch = c.stretch;
        EXPECT_EQ(place(r, parent, c.scale), c.expected) << c.what;
    }
}

// A canvas with a button under a panel that can be switched on above it.
struct HudFixture : ::testing::Test {
    Engine engine;
    SceneObject* canvas = nullptr;
    SceneObject* fire = nullptr;
    SceneObject* label = nullptr;
    SceneObject* panel = nullptr;
    int clicks = 0;

    // At 1280x720 the fire button is centred at (1160, 120) and spans 1075 to 1245 by 35 to 205.
    // The label covers it fully but has no Button, and the panel comes last under the canvas so
    // that it lies above both.
    void SetUp() override {
        canvas = &engine.create_object("Canvas");
        canvas->add_component<Canvas>();
        fire = &ui("FireButton", canvas, {1, 0}, {-120, 120}, {170, 170});
        fire->add_component<Image>();
        fire->add_component<Button>();
        label = &ui("Label", fire, {0.5f, 0.5f}, {0, 0}, {170, 170});
        panel = &ui("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // A stretched rectangle takes its parent's, which is why the panel's size can be given as
        // zero.
        panel->get_component<UiRect>()->stretch = true;
        panel->add_component<Image>();
        panel->set_active(false);
    }

    // The pivot is left at UiRect's default, the centre, so an offset gives the middle of the
    // object; the expected numbers in the tests rely on this.
    SceneObject& ui(const char* name, SceneObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
        SceneObject& o = engine.create_object(name, parent);
        auto& r = o.add_component<UiRect>();
        r.anchor = anchor;
        r.offset = offset;
        r.size = size;
        return o;
    }
};

TEST_F(HudFixture, pointer_reaches_the_button_under_it_through_its_label) {
    UiWalker walker;
    const Vec2 screen{1280.0f, 720.0f};
    Button* button = fire->get_component<Button>();
    EXPECT_EQ(button_at(walker, engine, screen, {1160.0f, 120.0f}), button);  // its centre, on the label
    EXPECT_EQ(button_at(walker, engine, screen, {1080.0f, 40.0f}), button);   // near its corner
    EXPECT_EQ(button_at(walker, engine, screen, {1000.0f, 120.0f}), nullptr);
    // The window is twice the reference, so the button's centre (1160, 120) is now at (2320, 240).
    EXPECT_EQ(button_at(walker, engine, {2560.0f, 1440.0f}, {2320.0f, 240.0f}), button);  // scaled window

    // A button that is not interactable is found neither by point nor by name, though it is still
    // shown.
    button->interactable = false;
    EXPECT_EQ(button_at(walker, engine, screen, {1160.0f, 120.0f}), nullptr);
    EXPECT_EQ(visible_button_named(walker, engine, screen, "FireButton"), nullptr);
    button->interactable = true;
    EXPECT_EQ(visible_button_named(walker, engine, screen, "FireButton"), button);

    // The panel carries an Image and no Button, yet it stops the pointer: the point finds nothing
    // rather than the button beneath.
    panel->set_active(true);
    EXPECT_EQ(button_at(walker, engine, screen, {1160.0f, 120.0f}), nullptr) << "the panel above shields it";
    fire->set_active(false);
    EXPECT_EQ(visible_button_named(walker, engine, screen, "FireButton"), nullptr);
}

TEST_F(HudFixture, portrait_screens_take_the_portrait_rect_and_insets_keep_a_strip_clear) {
    // In portrait these values replace the UiRect's: the anchor (360, 0) plus (0, 100) gives the
    // centre (360, 100), so 200x100 spans 260 to 460 by 50 to 150. The 170x170 label is centred on
    // the same point.
    auto& tall = fire->add_component<PortraitRect>();
    tall.anchor = {0.5f, 0.0f};
    tall.offset = {0, 100};
    tall.size = {200, 100};
    UiWalker walker;
    // Gives the rectangle from a full walk, or a default one when the target is not visited.
    auto rect_of = [&](SceneObject& target, Vec2 screen) {
        ScreenRect found;
        walker.walk(engine, screen, [&](SceneObject& o, const ScreenRect& r, float) {
            if (&o == &target) found = r;
        });
        return found;
    };
    EXPECT_EQ(rect_of(*fire, {1280, 720}), (ScreenRect{{1075, 35}, {1245, 205}})) << "landscape keeps its UiRect";
    EXPECT_EQ(rect_of(*fire, {720, 1280}), (ScreenRect{{260, 50}, {460, 150}}));
    EXPECT_EQ(rect_of(*label, {720, 1280}), (ScreenRect{{275, 15}, {445, 185}})) << "children place inside it";

    // The first inset is the strip at the bottom: the canvas now starts at y = 60 and has 1220 of
    // the 1280 pixels left.
    walker.set_insets({60, 0});
    EXPECT_EQ(rect_of(*canvas, {720, 1280}), (ScreenRect{{0, 60}, {720, 1280}}));
    const float s = 1220.0f / 1280.0f;  // the canvas shrinks to the screen left
    const ScreenRect above = rect_of(*fire, {720, 1280});
    EXPECT_FLOAT_EQ(above.min.y, 60 + (100 - 50) * s) << "above the strip";
    EXPECT_FLOAT_EQ(above.size().x, 200 * s);
    // With the inset the button spans about 107.7 to 203 in y, so 155 hits it and 80 misses,
    // though 80 was inside its former 50 to 150.
    EXPECT_EQ(button_at(walker, engine, {720, 1280}, {360, 80}), nullptr) << "the strip is not the game's";
    EXPECT_EQ(button_at(walker, engine, {720, 1280}, {360, 155}), fire->get_component<Button>());

    // A crosshair lines up with the 3D view, which the strip does not shrink.
    SceneObject& crosshair = ui("Crosshair", canvas, {0.5f, 0.5f}, {0, 0}, {64, 64});
    walker.set_insets({60, 0});
    const auto centre = [&] {
        const ScreenRect r = rect_of(crosshair, {1280, 720});
        return (r.min + r.max) * 0.5f;
    };
    // The middle of 60 to 720 is 390, while the view's own middle is 360; whole_screen makes the
    // object place itself against the full 720.
    EXPECT_FLOAT_EQ(centre().y, 60 + (720 - 60) * 0.5f) << "in the part the strip leaves";
    crosshair.get_component<UiRect>()->whole_screen = true;
    EXPECT_EQ(centre(), Vec2(640, 360)) << "in the whole screen";
}

// The pause panel is created after the pause button and so covers it. The steps build on each
// other: each changes one thing in the state the last one left.
TEST_F(HudFixture, back_presses_the_top_panels_way_out_and_nothing_under_it) {
    SceneObject& pause = ui("PauseButton", canvas, {1, 1}, {-60, -120}, {70, 70});
    pause.add_component<Button>();
    SceneObject& pause_panel = ui("PausePanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
    pause_panel.get_component<UiRect>()->stretch = true;
    pause_panel.add_component<Image>();
    pause_panel.set_active(false);
    SceneObject& resume = ui("Resume", &pause_panel, {0.5f, 0.5f}, {0, 20}, {300, 80});
    resume.add_component<Button>();
    UiWalker walker;
    const Vec2 screen{1280.0f, 720.0f};
    const auto back = [&] { return back_button(walker, engine, screen, {"Resume", "Back", "PauseButton"}); };
    EXPECT_EQ(back(), pause.get_component<Button>()) << "no panel: back pauses";
    pause_panel.set_active(true);
    EXPECT_EQ(back(), resume.get_component<Button>()) << "the pause panel: back resumes, never a second pause";
    EXPECT_EQ(visible_button_named(walker, engine, screen, "FireButton"), nullptr) << "covered by the panel";
    resume.set_active(false);
    EXPECT_EQ(back(), nullptr) << "a panel with no way out keeps Esc from the buttons under it";
    // An alpha of 0 stops the image from counting as a cover, so the search reaches the pause
    // button again although the panel object is still active.
    pause_panel.get_component<Image>()->color.w = 0.0f;
    EXPECT_EQ(back(), pause.get_component<Button>()) << "an invisible full-screen image covers nothing";

    // A shade stretched over a small box drawn after the button (a locked level tile's) is no panel.
    pause_panel.set_active(false);
    // The shade is stretched, has an Image and comes later, as a panel does; only its extent, 545
    // to 735 by 285 to 435, tells it from one that covers the screen.
    SceneObject& tile = ui("Tile", canvas, {0.5f, 0.5f}, {0, 0}, {190, 150});
    SceneObject& shade = ui("Lock", &tile, {0.5f, 0.5f}, {0, 0}, {190, 150});
    shade.get_component<UiRect>()->stretch = true;
    shade.add_component<Image>();
    EXPECT_EQ(back(), pause.get_component<Button>()) << "a tile's shade covers only the tile";
}

TEST_F(HudFixture, walk_visits_canvases_by_sort_order_and_trees_depth_first) {
    SceneObject& overlay = engine.create_object("Overlay");
    // The overlay is created after the canvas, so it can only come first through its sort order.
    // The fixture's panel is switched off and must not appear in the list.
    overlay.add_component<Canvas>().sort_order = -1;
    UiWalker walker;
    std::vector<std::string> order;
    walker.walk(engine, {1280.0f, 720.0f},
                [&](SceneObject& o, const ScreenRect&, float) { order.push_back(o.name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Overlay", "Canvas", "FireButton", "Label"}));
}

}  // namespace
}  // namespace cs
