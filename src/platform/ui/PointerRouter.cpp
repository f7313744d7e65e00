#include "platform/ui/PointerRouter.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

#include "platform/ui/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchStick.h"

namespace cs {

namespace {

// What a pointer at `point` lands on: the topmost image, button or stick of the screen's
// canvases, and where the stick it belongs to (if any) sits.
struct Landing {
    SceneObject* top = nullptr;
    ScreenRect stick_rect;
    const SceneObject* stick_object = nullptr;
};

Landing land(UiWalker& walker, const World& engine, Vec2 screen, Vec2 point) {
    Landing l;
    walker.walk(
        engine, screen,
        [&](SceneObject& o, const ScreenRect& r, float) {
            if (!o.get_component<UiRect>() || !r.contains(point) || over_the_view(o)) return;
            const auto* image = o.get_component<Image>();
            const auto* stick = o.get_component<TouchStick>();
            if ((image && image->enabled()) || o.get_component<Button>() || (stick && stick->enabled())) l.top = &o;
            if (stick && stick->enabled()) {
                l.stick_rect = r;
                l.stick_object = &o;
            }
        },
        UiSpaces::screen_only);
    return l;
}

}  // namespace

Vec2 PointerRouter::screen() const { return engine_.input().screen_size; }

PointerRouter::Pointer* PointerRouter::find(PointerId id) {
    for (Pointer& p : pointers_)
        if (p.active && p.id == id) return &p;
    return nullptr;
}

bool PointerRouter::turning(PointerId id) const {
    for (const Pointer& p : pointers_)
        if (p.active && p.id == id) return p.turning;
    return false;
}

void PointerRouter::lay_out() {
    const SafeInsets ad = ad_overlay::reserved(engine_, screen());
    const Input::Insets& device = engine_.input().safe_area;
    walker_.set_insets({std::max(ad.bottom, device.bottom), std::max(ad.top, device.top), device.left, device.right});
}

void PointerRouter::down(PointerId id, Vec2 point, bool finger) {
    if (finger) engine_.input().touch_down(static_cast<int>(id), point);
    lay_out();
    if (ad_overlay::press(engine_, point, screen())) return;
    Pointer* slot = find(id);
    if (!slot)
        for (Pointer& p : pointers_)
            if (!p.active) {
                slot = &p;
                break;
            }
    if (!slot) return;
    *slot = Pointer{};
    slot->active = true;
    slot->id = id;
    slot->last = point;
    const Landing l = land(walker_, engine_, screen(), point);
    // The nearest button or stick the topmost element belongs to takes the pointer.
    for (SceneObject* o = l.top; o; o = o->parent()) {
        if (auto* b = o->get_component<Button>()) {
            if (!b->pressable()) {
                b->refuse();
                return;
            }
            slot->button = b->shared_from_this();
            b->pointer_down();
            return;
        }
        if (auto* stick = o->get_component<TouchStick>(); stick && o == l.stick_object) {
            slot->stick = stick->shared_from_this();
            stick->grab(l.stick_rect, point);
            return;
        }
    }
    // An image alone (a panel, a HUD frame) takes the pointer and does nothing with it; only
    // the open view drags.
    slot->turning = l.top == nullptr;
}

void PointerRouter::move(PointerId id, Vec2 point, bool finger) {
    if (finger) engine_.input().touch_move(static_cast<int>(id), point);
    Pointer* p = find(id);
    if (!p) return;
    const Vec2 delta = point - p->last;
    p->last = point;
    if (auto stick = p->stick.lock()) static_cast<TouchStick*>(stick.get())->drag(point);
    if (p->turning) drag_ += delta;
}

void PointerRouter::up(PointerId id, Vec2 point, bool finger, bool canceled) {
    if (finger) engine_.input().touch_up(static_cast<int>(id), point, canceled);
    Pointer* p = find(id);
    if (!p) return;
    p->active = false;
    if (auto stick = p->stick.lock()) static_cast<TouchStick*>(stick.get())->release();
    auto held = p->button.lock();
    if (!held) return;
    auto* b = static_cast<Button*>(held.get());
    b->pointer_up();
    if (!canceled && button_at(walker_, engine_, screen(), point) == b) b->click();
}

void PointerRouter::begin_frame(double frame_seconds) {
    Input& input = engine_.input();
    lay_out();
    input.set_blocked(ad_overlay::showing(engine_) || panel_over_buttons(walker_, engine_, screen()));
    // A finger that held a button a panel has since covered (FIRE held while the other thumb
    // paused) lets it go, as the panel's own would: nothing under a panel stays held.
    if (input.blocked())
        for (Pointer& p : pointers_)
            if (auto held = p.button.lock(); p.active && held) {
                auto* b = static_cast<Button*>(held.get());
                if (ad_overlay::showing(engine_) || covered_by_panel(walker_, engine_, screen(), *b)) {
                    b->pointer_up();
                    p.button.reset();
                }
            }
    input.set_axis("Mouse X", drag_turn_axis(drag_.x, frame_seconds));
    input.set_axis("Mouse Y", drag_turn_axis(drag_.y, frame_seconds));
    drag_ = Vec2(0.0f);
}

}  // namespace cs
