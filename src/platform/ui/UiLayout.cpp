/*
 * Computes where canvases and elements land in screen pixels, and finds buttons from those
 * rectangles. The searches run over UiWalker's back-to-front walk, so a later match overwrites an
 * earlier one and the last one kept is the one drawn on top.
 */
#include "platform/ui/UiLayout.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace cs {

float canvas_scale(Vec2 reference_size, Vec2 screen_size) {
    if (reference_size.x <= 0.0f || reference_size.y <= 0.0f) return 1.0f;
    // The geometric mean of both ratios: a 1280x720 reference on a 640x1440 screen has ratios 0.5
    // and 2, giving scale 1.
    return std::sqrt((screen_size.x / reference_size.x) * (screen_size.y / reference_size.y));
}

ScreenRect place(const UiRect& rect, const ScreenRect& parent, float scale) {
    if (rect.stretch) return parent;
    const Vec2 anchor_point = parent.min + rect.anchor * parent.size();
    const Vec2 size = rect.size * scale;
    // Along one axis, with parent 0..1000, anchor and pivot 0.5, size 100, offset 10 and scale 2,
    // min is 500 + 20 - 100 = 420 and max is 620.
    const Vec2 min = anchor_point + rect.offset * scale - rect.pivot * size;
    return {min, min + size};
}

std::optional<WorldPlacement> place_in_world(const Canvas& canvas, const Engine& engine, Vec2 screen_size) {
    const Camera* camera = Camera::main(engine);
    // The width is tested because the scale below divides by it.
    if (!camera || canvas.reference_size.x <= 0.0f) return std::nullopt;
    const Vec3 at = canvas.object().position();
    const Vec3 v = camera->world_to_viewport(at);
    if (v.z <= camera->near_plane || glm::distance(at, camera->object().position()) > canvas.max_distance)
        return std::nullopt;
    const float scale = camera->pixels_per_unit(v.z, screen_size.y) * canvas.world_size.x / canvas.reference_size.x;
    const Vec2 centre{v.x * screen_size.x, v.y * screen_size.y};
    const Vec2 half = canvas.reference_size * scale * 0.5f;
    return WorldPlacement{{centre - half, centre + half}, scale, v.z};
}

Button* button_at(UiWalker& walker, const Engine& engine, Vec2 screen_size, Vec2 point) {
    SceneObject* top = nullptr;
    walker.walk(engine, screen_size, [&](SceneObject& o, const ScreenRect& r, float) {
        // An object without a UiRect is never hit, which keeps a bare canvas root from catching
        // presses.
        if (!o.get_component<UiRect>() || !r.contains(point)) return;
        const auto* image = o.get_component<Image>();
        if ((image && image->enabled()) || o.get_component<Button>()) top = &o;
    }, UiSpaces::screen_only);
    // The nearest button at or above the hit object settles it: if it is not pressable the result
    // is null, and no button further up is tried.
    for (SceneObject* o = top; o; o = o->parent())
        if (auto* b = o->get_component<Button>()) return b->pressable() ? b : nullptr;
    return nullptr;
}

Button* visible_button_named(UiWalker& walker, const Engine& engine, Vec2 screen_size, std::string_view name) {
    Button* found = nullptr;
    walker.walk(engine, screen_size, [&](SceneObject& o, const ScreenRect&, float) {
        if (o.name() != name) return;
        if (auto* b = o.get_component<Button>(); b && b->pressable()) found = b;
    }, UiSpaces::screen_only);
    return found;
}

}  // namespace cs
