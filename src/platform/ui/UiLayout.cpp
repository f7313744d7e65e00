/*
 * Places canvases, grids and world-space canvases on the screen, and answers which button a
 * pointer or a name reaches. The queries run on UiWalker::walk, which visits back to front, so a
 * later match replaces an earlier one and the last is the topmost. Each query walks the screen's
 * canvases again with the insets the walker holds at that moment, so those must be set first.
 */
#include "platform/ui/UiLayout.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace cs {

float canvas_scale(Vec2 reference_size, Vec2 screen_size) {
    if (reference_size.x <= 0.0f || reference_size.y <= 0.0f) return 1.0f;
    const float ref_short = std::min(reference_size.x, reference_size.y);
    const float ref_long = std::max(reference_size.x, reference_size.y);
    const float screen_short = std::min(screen_size.x, screen_size.y);
    const float screen_long = std::max(screen_size.x, screen_size.y);
    // A 720x1280 reference on a 1080x2400 screen gives min(1.5, 1.875) = 1.5. On 1536x2048 the
    // long side limits it: min(2.13, 1.6) = 1.6.
    return std::min(screen_short / ref_short, screen_long / ref_long);
}

GridLayout lay_out_grid(const UiGrid& grid, const ScreenRect& area, float scale, int count) {
    GridLayout out;
    const Vec2 cell = glm::max(grid.cell, Vec2(1.0f));
    const Vec2 step = cell + glm::max(grid.spacing, Vec2(0.0f));
    const float width = area.size().x / std::max(scale, 1e-6f);
    // The last cell in a row needs no spacing after it, so one spacing is added to the width: 320
    // wide with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
    int columns = std::max(1, static_cast<int>(std::floor((width + step.x - cell.x) / step.x)));
    if (grid.columns > 0) columns = std::min(columns, grid.columns);
    columns = std::max(1, std::min(columns, count));
    // Rounds up, so 7 children in 3 columns take 3 rows.
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    const Vec2 block{static_cast<float>(columns) * step.x - (step.x - cell.x),
                     static_cast<float>(rows) * step.y - (step.y - cell.y)};
    float fit = 1.0f;
    // Without children the block's height is zero or less, and the scale stays as given.
    if (block.x > 0.0f && block.y > 0.0f)
        fit = std::min({1.0f, area.size().x / (block.x * scale), area.size().y / (block.y * scale)});
    out.columns = columns;
    out.scale = scale * fit;
    out.cell = cell * out.scale;
    out.step = step * out.scale;
    const Vec2 centre = (area.min + area.max) * 0.5f;
    out.origin = {centre.x - block.x * out.scale * 0.5f, centre.y + block.y * out.scale * 0.5f};
    return out;
}

// Cells fill left to right, then downwards, which is towards smaller y: with 3 columns, index 4 is
// column 1 of row 1.
ScreenRect GridLayout::cell_rect(int index) const {
    const int column = index % columns;
    const int row = index / columns;
    const Vec2 top_left{origin.x + static_cast<float>(column) * step.x, origin.y - static_cast<float>(row) * step.y};
    return {{top_left.x, top_left.y - cell.y}, {top_left.x + cell.x, top_left.y}};
}

// Top and bottom may each take up to half the height, left and right up to a quarter of the width,
// so large insets cannot turn the rectangle inside out.
ScreenRect UiWalker::safe_rect(Vec2 screen_size) const {
    const float bottom = std::clamp(insets_.bottom, 0.0f, screen_size.y * 0.5f);
    const float top = std::clamp(insets_.top, 0.0f, screen_size.y * 0.5f);
    const float left = std::clamp(insets_.left, 0.0f, screen_size.x * 0.25f);
    const float right = std::clamp(insets_.right, 0.0f, screen_size.x * 0.25f);
    return {{left, bottom}, {screen_size.x - right, screen_size.y - top}};
}

std::optional<WorldPlacement> place_in_world(const Canvas& canvas, const World& engine, Vec2 screen_size) {
    const Camera* camera = Camera::main(engine);
    if (!camera || canvas.reference_size.x <= 0.0f) return std::nullopt;
    const Vec3 at = canvas.object().position();
    const Vec3 v = camera->world_to_viewport(at);
    if (v.z <= camera->near_plane || glm::distance(at, camera->object().position()) > canvas.max_distance)
        return std::nullopt;
    // Pixels per world unit at this depth, times world units per reference pixel. At 100 pixels
    // per unit, a canvas 2 units wide with a 400 reference width gets a scale of 0.5.
    const float scale = camera->pixels_per_unit(v.z, screen_size.y) * canvas.world_size.x / canvas.reference_size.x;
    const Vec2 centre{v.x * screen_size.x, v.y * screen_size.y};
    const Vec2 half = canvas.reference_size * scale * 0.5f;
    return WorldPlacement{{centre - half, centre + half}, scale, v.z};
}

// When the nearest button is not pressable the answer is null; the search does not go on to a
// button further up or underneath.
Button* button_at(UiWalker& walker, const World& engine, Vec2 screen_size, Vec2 point) {
    Button* b = button_under(walker, engine, screen_size, point);
    return b && b->pressable() ? b : nullptr;
}

bool over_the_view(const SceneObject& o) {
    for (const SceneObject* at = &o; at; at = at->parent())
        if (const auto* rect = at->get_component<UiRect>(); rect && rect->whole_screen) return true;
    return false;
}

Button* button_under(UiWalker& walker, const World& engine, Vec2 screen_size, Vec2 point) {
    SceneObject* top = nullptr;
    walker.walk(
        engine, screen_size,
        [&](SceneObject& o, const ScreenRect& r, float) {
            if (!o.get_component<UiRect>() || !r.contains(point) || over_the_view(o)) return;
            const auto* image = o.get_component<Image>();
            if ((image && image->enabled()) || o.get_component<Button>()) top = &o;
        },
        UiSpaces::screen_only);
    // The topmost hit may be an image inside a button, so the search climbs from it to the first
    // ancestor that has one.
    for (SceneObject* o = top; o; o = o->parent())
        if (auto* b = o->get_component<Button>()) return b;
    return nullptr;
}

namespace {

// A full-screen image that is drawn: whatever was drawn before it lies under it.
// A drawn image stretched over the whole screen: a panel. A stretched image inside a smaller
// box (a locked level tile's shade) covers only that box, and is no panel.
bool is_panel(const SceneObject& o, const ScreenRect& drawn, Vec2 screen_size) {
    const auto* rect = o.get_component<UiRect>();
    const auto* image = o.get_component<Image>();
    if (!(rect && rect->stretch && image && image->enabled() && image->color.w > 0.0f)) return false;
    const Vec2 size = drawn.size();
    // A stretched image fills only its parent, which the insets can make smaller than the screen,
    // so 60% of each side is enough: 648x1440 on a 1080x2400 screen.
    return size.x >= screen_size.x * 0.6f && size.y >= screen_size.y * 0.6f;
}

bool inside_of(const SceneObject* o, const SceneObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

bool panel_over_buttons(UiWalker& walker, const World& engine, Vec2 screen_size) {
    bool covered = false;
    const Button* last_button = nullptr;
    walker.walk(
        engine, screen_size,
        [&](SceneObject& o, const ScreenRect& drawn, float) {
            if (covered) return;
            // The last button drawn before a panel, outside it, is one the panel covers.
            if (is_panel(o, drawn, screen_size) && last_button && !inside_of(&last_button->object(), o)) covered = true;
            // Recorded after the panel test, so that an image which is also a button is tested
            // against the button before it, not against itself.
            if (auto* b = o.get_component<Button>(); b && b->pressable()) last_button = b;
        },
        UiSpaces::screen_only);
    return covered;
}

bool covered_by_panel(UiWalker& walker, const World& engine, Vec2 screen_size, const Button& button) {
    bool seen = false, covered = false;
    walker.walk(
        engine, screen_size,
        [&](SceneObject& o, const ScreenRect& drawn, float) {
            // Only panels visited after the button count. A button the walk does not reach, such
            // as an inactive one, is reported as not covered.
            if (&o == &button.object())
                seen = true;
            else if (seen && is_panel(o, drawn, screen_size) && !inside_of(&button.object(), o))
                covered = true;
        },
        UiSpaces::screen_only);
    return covered;
}

Button* visible_button_named(UiWalker& walker, const World& engine, Vec2 screen_size, std::string_view name) {
    return back_button(walker, engine, screen_size, {name});
}

Button* back_button(UiWalker& walker, const World& engine, Vec2 screen_size,
                    std::initializer_list<std::string_view> names) {
    // One slot per name, in the order given; names past the eighth are ignored.
    constexpr std::size_t most = 8;
    Button* found[most] = {};
    walker.walk(
        engine, screen_size,
        [&](SceneObject& o, const ScreenRect& drawn, float) {
            // A panel drops the buttons found before it, except those it holds. Buttons visited
            // later can fill the slots again, so an open panel's own buttons are found.
            if (is_panel(o, drawn, screen_size))
                for (Button*& b : found)
                    if (b && !inside_of(&b->object(), o)) b = nullptr;
            std::size_t i = 0;
            for (auto it = names.begin(); it != names.end() && i < most; ++it, ++i)
                if (o.name() == *it)
                    if (auto* b = o.get_component<Button>(); b && b->pressable()) found[i] = b;
        },
        UiSpaces::screen_only);
    // The order of the names decides here, not which button is drawn on top.
    for (Button* b : found)
        if (b) return b;
    return nullptr;
}

}  // namespace cs
