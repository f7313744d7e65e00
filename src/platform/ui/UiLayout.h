#pragma once

#include <algorithm>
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

// Walks the UI of every active canvas back to front (canvases by sort order, then scene order;
// each tree depth first), calling visit(SceneObject&, const ScreenRect&, float scale) for every
// active object under a canvas, the canvas object itself included. `scratch` keeps its storage
// between calls so that a frame allocates nothing.
class UiWalker {
public:
    template <class Visit>
    void walk(const Engine& engine, Vec2 screen_size, Visit&& visit);

private:
    template <class Visit>
    static void walk_children(SceneObject& object, const ScreenRect& parent, float scale, Visit& visit);

    std::vector<Canvas*> canvases_;
};

// The button a pointer at `point` reaches: the topmost image or button under it decides, and
// passes the press to the nearest button it belongs to, when that one is pressable. A panel
// above a button thus shields it. Null when nothing pressable is hit.
Button* button_at(UiWalker& walker, const Engine& engine, Vec2 screen_size, Vec2 point);

// The topmost active, pressable button whose object is named `name`, or null.
Button* visible_button_named(UiWalker& walker, const Engine& engine, Vec2 screen_size, std::string_view name);

template <class Visit>
void UiWalker::walk(const Engine& engine, Vec2 screen_size, Visit&& visit) {
    canvases_.clear();
    engine.for_each_object([this](SceneObject& o) {
        if (!o.active_in_hierarchy()) return true;
        if (auto* c = o.get_component<Canvas>()) {
            // A canvas nested in another canvas's tree is drawn as part of that tree.
            for (SceneObject* p = o.parent(); p; p = p->parent())
                if (p->get_component<Canvas>()) return true;
            canvases_.push_back(c);
        }
        return true;
    });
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
