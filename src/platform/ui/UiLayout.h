#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PortraitRect.h"
#include "platform/ui/UiGrid.h"
#include "platform/ui/UiRect.h"

namespace cs {

// A rectangle on the screen, in pixels, origin at the bottom-left (y up, as UiRect anchors).
struct ScreenRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Screen pixels per reference pixel: the reference's short side matches the screen's short side,
// unless its long side would then overflow the screen's long side. A portrait phone thus keeps the
// HUD's size (720 across), a wide phone gains room at the sides, and nothing is cropped.
float canvas_scale(Vec2 reference_size, Vec2 screen_size);

// Where `rect` (a UiRect or a PortraitRect) sits inside `parent` at `scale` screen pixels per
// reference pixel.
template <class Rect>
ScreenRect place(const Rect& rect, const ScreenRect& parent, float scale) {
    if (rect.stretch) return parent;
    const Vec2 anchor_point = parent.min + rect.anchor * parent.size();
    const Vec2 size = rect.size * scale;
    const Vec2 min = anchor_point + rect.offset * scale - rect.pivot * size;
    return {min, min + size};
}

// The cells of a UiGrid over `count` children inside `area`: `scale` is the scale their insides
// are drawn at (the canvas's, shrunk when the block would not fit).
struct GridLayout {
    int columns = 1;
    Vec2 origin{0.0f};  // top-left corner of the first cell
    Vec2 cell{0.0f};
    Vec2 step{0.0f};
    float scale = 1.0f;

    ScreenRect cell_rect(int index) const;
};
GridLayout lay_out_grid(const UiGrid& grid, const ScreenRect& area, float scale, int count);

// Strips of the screen that the UI keeps clear (a banner ad's, a notch's), in screen pixels.
struct SafeInsets {
    float bottom = 0.0f;
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

// Where a world-space canvas shows on the screen and at what scale, or nothing when it is
// behind the main camera, beyond its distance, or there is no main camera.
struct WorldPlacement {
    ScreenRect rect;
    float scale = 0.0f;
    float depth = 0.0f;
};
std::optional<WorldPlacement> place_in_world(const Canvas& canvas, const World& engine, Vec2 screen_size);

// Which canvases a walk visits: all of them, or only the screen's (the pointer's hit tests:
// a health bar over a soldier never shields a button).
enum class UiSpaces { all, screen_only };

// The least short side of a button on the screen, as a share of its canvas's reference short
// side: 44 of 360, so that a thumb's 44 CSS pixels hold on a 360-pixel-wide phone and up.
inline constexpr float kThumbShare = 44.0f / 360.0f;

// Walks the UI of every active canvas back to front (world-space canvases far to near, then the
// screen's by sort order, then scene order; each tree depth first), calling
// visit(SceneObject&, const ScreenRect&, float scale) for every active object under a canvas,
// the canvas object itself included. The screen's canvases fill the screen less the safe insets,
// and while that is taller than wide their elements take their PortraitRect where they have one.
// A button on a screen canvas is never drawn or hit smaller than a thumb (kThumbShare): one laid
// out smaller grows about its centre.
// The walker keeps its lists between calls so that a frame allocates nothing.
class UiWalker {
public:
    template <class Visit>
    void walk(const World& engine, Vec2 screen_size, Visit&& visit, UiSpaces spaces = UiSpaces::all);

    void set_insets(SafeInsets insets) { insets_ = insets; }
    SafeInsets insets() const { return insets_; }
    // The screen's canvases' rectangle on a screen of that size.
    ScreenRect safe_rect(Vec2 screen_size) const;

private:
    template <class Visit>
    void walk_children(SceneObject& object, const ScreenRect& parent, float scale, bool portrait, Visit& visit);

    std::vector<Canvas*> canvases_;
    std::vector<std::pair<Canvas*, WorldPlacement>> world_;
    SafeInsets insets_;
    ScreenRect whole_;        // the whole screen, for elements placed in it
    float thumb_ref_ = 0.0f;  // the canvas being walked: a button's least side in reference pixels
};

// Whether `o` belongs to what is drawn in line with the 3D view (a UiRect placed in the whole
// screen, its own or an ancestor's: a crosshair, a scope): pointers pass through it to the view,
// so a drag that starts on the scope's rim still turns.
bool over_the_view(const SceneObject& o);

// The button a pointer at `point` reaches: the topmost image or button under it decides, and
// passes the press to the nearest button it belongs to, when that one is pressable. A panel
// above a button thus shields it. Null when nothing pressable is hit.
Button* button_at(UiWalker& walker, const World& engine, Vec2 screen_size, Vec2 point);
// The same button whether pressable or not (a locked one answers with a refusal), or null.
Button* button_under(UiWalker& walker, const World& engine, Vec2 screen_size, Vec2 point);

// The topmost active, pressable button whose object is named `name` and that no panel covers
// (a full-screen image drawn over it, as an open pause panel is), or null.
Button* visible_button_named(UiWalker& walker, const World& engine, Vec2 screen_size, std::string_view name);

// Whether a panel (a full-screen drawn image) lies over a pressable button drawn before it: a
// pause or end panel over the HUD's controls. The panel then owns the input.
bool panel_over_buttons(UiWalker& walker, const World& engine, Vec2 screen_size);

// Whether a panel drawn after `button` (and not holding it) covers the screen over it.
bool covered_by_panel(UiWalker& walker, const World& engine, Vec2 screen_size, const Button& button);

// What a phone's back button (Esc) presses: the first of `names` found among the buttons no
// panel covers, so that on an open panel only that panel's own buttons count. Null when none.
Button* back_button(UiWalker& walker, const World& engine, Vec2 screen_size,
                    std::initializer_list<std::string_view> names);

template <class Visit>
void UiWalker::walk(const World& engine, Vec2 screen_size, Visit&& visit, UiSpaces spaces) {
    canvases_.clear();
    world_.clear();
    whole_ = {{0.0f, 0.0f}, screen_size};
    // One pointer captured: the callback fits in the function object itself and the walk
    // allocates nothing.
    struct Gather {
        UiWalker& walker;
        const World& engine;
        Vec2 screen_size;
        UiSpaces spaces;
    } gather{*this, engine, screen_size, spaces};
    engine.for_each_object([g = &gather](SceneObject& o) {
        if (!o.active_in_hierarchy()) return true;
        if (auto* c = o.get_component<Canvas>()) {
            // A canvas nested in another canvas's tree is drawn as part of that tree.
            for (SceneObject* p = o.parent(); p; p = p->parent())
                if (p->get_component<Canvas>()) return true;
            if (!c->world_space)
                g->walker.canvases_.push_back(c);
            else if (g->spaces == UiSpaces::all)
                if (auto placed = place_in_world(*c, g->engine, g->screen_size))
                    g->walker.world_.emplace_back(c, *placed);
        }
        return true;
    });
    for (std::size_t i = 1; i < world_.size(); ++i)
        for (std::size_t j = i; j > 0 && world_[j - 1].second.depth < world_[j].second.depth; --j)
            std::swap(world_[j - 1], world_[j]);
    thumb_ref_ = 0.0f;  // world-space canvases are read, not touched
    for (auto& [canvas, placed] : world_) {
        visit(canvas->object(), placed.rect, placed.scale);
        walk_children(canvas->object(), placed.rect, placed.scale, false, visit);
    }

    // Insertion sort: stable, in place, and the list is a handful long.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    const ScreenRect screen = safe_rect(screen_size);
    const bool portrait = screen.size().y > screen.size().x;
    for (Canvas* canvas : canvases_) {
        const float scale = canvas_scale(canvas->reference_size, screen.size());
        thumb_ref_ = std::min(canvas->reference_size.x, canvas->reference_size.y) * kThumbShare;
        visit(canvas->object(), screen, scale);
        walk_children(canvas->object(), screen, scale, portrait, visit);
    }
}

template <class Visit>
void UiWalker::walk_children(SceneObject& object, const ScreenRect& parent, float scale, bool portrait, Visit& visit) {
    GridLayout grid;
    const UiGrid* g = object.get_component<UiGrid>();
    if (g && g->enabled()) {
        int count = 0;
        for (const auto& child : object.children())
            if (child->active_in_hierarchy() && child->get_component<UiRect>()) ++count;
        grid = lay_out_grid(*g, parent, scale, count);
    } else {
        g = nullptr;
    }
    int index = 0;
    for (const auto& child : object.children()) {
        if (!child->active_in_hierarchy()) continue;
        const UiRect* rect = child->get_component<UiRect>();
        const PortraitRect* tall = portrait ? child->get_component<PortraitRect>() : nullptr;
        const ScreenRect& base = rect && rect->whole_screen ? whole_ : parent;
        const bool in_grid = rect && g;
        const float s = in_grid ? grid.scale : scale;
        ScreenRect r = in_grid                   ? grid.cell_rect(index++)
                       : tall && tall->enabled() ? place(*tall, base, scale)
                       : rect                    ? place(*rect, base, scale)
                                                 : parent;
        if (const Button* b = child->get_component<Button>()) {
            const Vec2 least = Vec2(thumb_ref_ * s);
            if (r.size().x < least.x || r.size().y < least.y) {
                const Vec2 centre = (r.min + r.max) * 0.5f;
                const Vec2 half = glm::max(r.size(), least) * 0.5f;
                r = {centre - half, centre + half};
            }
            const Vec2 shake{b->shake() * s, 0.0f};
            r = {r.min + shake, r.max + shake};
        }
        visit(*child, r, s);
        walk_children(*child, r, s, portrait, visit);
    }
}

}  // namespace cs
