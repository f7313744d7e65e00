#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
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

// Screen pixels per reference pixel: the canvas scales with the screen, matching width and
// height halfway (geometric mean), so a wide or tall window neither crops nor shrinks the HUD.
float canvas_scale(Vec2 reference_size, Vec2 screen_size);

// Where `rect` sits inside `parent` at `scale` screen pixels per reference pixel.
ScreenRect place(const UiRect& rect, const ScreenRect& parent, float scale);

// Where a world-space canvas shows on the screen and at what scale, or nothing when it is
// behind the main camera, beyond its distance, or there is no main camera.
struct WorldPlacement {
    ScreenRect rect;
    float scale = 0.0f;
    float depth = 0.0f;
};
std::optional<WorldPlacement> place_in_world(const Canvas& canvas, const Engine& engine, Vec2 screen_size);

// Which canvases a walk visits: all of them, or only the screen's (the pointer's hit tests:
// a health bar over a soldier never shields a button).
enum class UiSpaces { all, screen_only };

// Walks the UI of every active canvas back to front (world-space canvases far to near, then the
// screen's by sort order, then scene order; each tree depth first), calling
// visit(SceneObject&, const ScreenRect&, float scale) for every active object under a canvas,
// the canvas object itself included. The walker keeps its lists between calls so that a frame
// allocates nothing.
class UiWalker {
public:
    template <class Visit>
    void walk(const Engine& engine, Vec2 screen_size, Visit&& visit, UiSpaces spaces = UiSpaces::all);

private:
    template <class Visit>
    static void walk_children(SceneObject& object, const ScreenRect& parent, float scale, Visit& visit);

    std::vector<Canvas*> canvases_;
    std::vector<std::pair<Canvas*, WorldPlacement>> world_;
};

// The button a pointer at `point` reaches: the topmost image or button under it decides, and
// passes the press to the nearest button it belongs to, when that one is pressable. A panel
// above a button thus shields it. Null when nothing pressable is hit.
Button* button_at(UiWalker& walker, const Engine& engine, Vec2 screen_size, Vec2 point);

// The topmost active, pressable button whose object is named `name`, or null.
Button* visible_button_named(UiWalker& walker, const Engine& engine, Vec2 screen_size, std::string_view name);

template <class Visit>
void UiWalker::walk(const Engine& engine, Vec2 screen_size, Visit&& visit, UiSpaces spaces) {
    canvases_.clear();
    world_.clear();
    engine.for_each_object([&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return true;
        if (auto* c = o.get_component<Canvas>()) {
            // A canvas nested in another canvas's tree is drawn as part of that tree.
            for (SceneObject* p = o.parent(); p; p = p->parent())
                if (p->get_component<Canvas>()) return true;
            if (!c->world_space) canvases_.push_back(c);
            else if (spaces == UiSpaces::all)
                if (auto placed = place_in_world(*c, engine, screen_size)) world_.emplace_back(c, *placed);
        }
        return true;
    });
    for (std::size_t i = 1; i < world_.size(); ++i)
        for (std::size_t j = i; j > 0 && world_[j - 1].second.depth < world_[j].second.depth; --j)
            std::swap(world_[j - 1], world_[j]);
    for (auto& [canvas, placed] : world_) {
        visit(canvas->object(), placed.rect, placed.scale);
        walk_children(canvas->object(), placed.rect, placed.scale, visit);
    }

    // Insertion sort: stable, in place, and the list is a handful long.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    const ScreenRect screen{{0.0f, 0.0f}, screen_size};
    for (Canvas* canvas : canvases_) {
        const float scale = canvas_scale(canvas->reference_size, screen_size);
        visit(canvas->object(), screen, scale);
        walk_children(canvas->object(), screen, scale, visit);
    }
}

template <class Visit>
void UiWalker::walk_children(SceneObject& object, const ScreenRect& parent, float scale, Visit& visit) {
    for (const auto& child : object.children()) {
        if (!child->active_in_hierarchy()) continue;
        const UiRect* rect = child->get_component<UiRect>();
        const ScreenRect r = rect ? place(*rect, parent, scale) : parent;
        visit(*child, r, scale);
        walk_children(*child, r, scale, visit);
    }
}

}  // namespace cs
