/*
 * Turns a held finger into two input axes and moves the knob to match. grab() fixes the centre and
 * radius that drag() measures against, and release() returns the stick to zero. Their values go
 * through write(), which keeps `value` and the axes equal, and on_frame() places the knob from
 * `value` alone.
 */
#include "platform/ui/TouchStick.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace cs {

CS_REGISTER(TouchStick) {
    cls.field("x_axis", &TouchStick::x_axis)
        .field("y_axis", &TouchStick::y_axis)
        .field("dead_zone", &TouchStick::dead_zone)
        .field("knob", &TouchStick::knob)
        .field("value", &TouchStick::value);
}

void TouchStick::grab(const ScreenRect& rect, Vec2 point) {
    held_ = true;
    centre_ = (rect.min + rect.max) * 0.5f;
    // At least one pixel, because drag() divides by it.
    radius_ = std::max(1.0f, std::min(rect.size().x, rect.size().y) * 0.5f);
    drag(point);
}

void TouchStick::drag(Vec2 point) {
    if (!held_) return;
    Vec2 v = (point - centre_) / radius_;
    const float length = glm::length(v);
    if (length > 1.0f) v /= length;
    // Rescaled past the dead zone, so the first movement out of it starts from zero, not a jump.
    const float dead = std::clamp(dead_zone, 0.0f, 0.95f);
    // With a dead zone of 0.15, a finger at 0.575 of the radius gives 0.425 / 0.85 = 0.5. A zero
    // length takes the first branch, so nothing divides by zero.
    v = length <= dead ? Vec2(0.0f) : v * ((std::min(length, 1.0f) - dead) / ((1.0f - dead) * std::min(length, 1.0f)));
    write(v);
}

void TouchStick::release() {
    const bool was = held_;
    held_ = false;
    if (was || value != Vec2(0.0f)) write(Vec2(0.0f));
}

void TouchStick::write(Vec2 v) {
    value = v;
    Input& input = engine().input();
    input.set_axis(x_axis, v.x);
    input.set_axis(y_axis, v.y);
}

void TouchStick::on_frame() {
    SceneObject* k = knob.get();
    const auto* area = get_component<UiRect>();
    if (!k || !area) return;
    if (auto* at = k->get_component<UiRect>()) {
        const float travel =
            std::max(0.0f, std::min(area->size.x, area->size.y) * 0.5f - std::min(at->size.x, at->size.y) * 0.5f);
        at->offset = value * travel;
    }
}

}  // namespace cs
