/*
 * Keeps a guide above the driven vehicle, turned towards the next target, and refreshes the
 * distance text. Every frame it settles on a vehicle and a target first; if either is missing it
 * hides the guide and clears the text.
 */
#include "vehicle/TargetArrow.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

CS_REGISTER(TargetArrow) {
    cls.field("targets", &TargetArrow::targets)
        .field("vehicle_tag", &TargetArrow::vehicle_tag)
        .field("height", &TargetArrow::height)
        .field("distance_text", &TargetArrow::distance_text);
}

void TargetArrow::on_frame() {
    // Looked for again only when the one followed is gone or hidden: a scene walk.
    if (!vehicle_ || !vehicle_->active_in_hierarchy())
        if (cs::SceneObject* found = engine().find_with_tag(vehicle_tag)) vehicle_ = found->ref();
    cs::SceneObject* vehicle = vehicle_ && vehicle_->active_in_hierarchy() ? vehicle_.get() : nullptr;
    cs::SceneObject* next = nullptr;
    // Child order decides, not distance: a nearer target later in the list waits its turn.
    for (const auto& child : targets->children())
        if (child->active_in_hierarchy()) {
            next = child.get();
            break;
        }
    show(vehicle && next);
    if (!vehicle || !next) {
        if (distance_text) distance_text->text.clear();
        // No real distance is -1, so the text is written again when a target returns, even at the
        // same distance as before.
        shown_metres_ = -1;
        return;
    }
    const cs::Vec3 from = vehicle->position();
    object().set_position(from + cs::Vec3(0.0f, height, 0.0f));
    cs::Vec3 ahead = next->position() - from;
    // Dropping the height keeps the arrow level and measures along the ground: an offset of (3, 7,
    // 4) reads as 5 m.
    ahead.y = 0.0f;
    object().set_rotation(cs::look_rotation(ahead, object().rotation()));
    const long metres = std::lround(glm::length(ahead));
    if (distance_text && metres != shown_metres_) distance_text->text = "TARGET " + std::to_string(metres) + " m";
    shown_metres_ = metres;
}

// Switches the children and leaves this object's own state alone. `shown_` starts true, so the
// children are expected to start active.
void TargetArrow::show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (const auto& child : object().children()) child->set_active(shown);
}
