#include "vehicle/TargetArrow.h"

#include <cmath>
#include <string>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

CS_REGISTER(TargetArrow) {
    cls.field("targets", &TargetArrow::targets)
        .field("vehicle_tag", &TargetArrow::vehicle_tag)
        .field("height", &TargetArrow::height)
        .field("distance_text", &TargetArrow::distance_text)
        .field("chevrons", &TargetArrow::chevrons)
        .field("chevron_start", &TargetArrow::chevron_start)
        .field("chevron_spacing", &TargetArrow::chevron_spacing)
        .field("chevron_height", &TargetArrow::chevron_height)
        .field("ways", &TargetArrow::ways)
        .field("turn_reached", &TargetArrow::turn_reached);
}

void TargetArrow::on_frame() {
    // Looked for again only when the one followed is gone or hidden: a scene walk.
    if (!vehicle_ || !vehicle_->active_in_hierarchy())
        if (cs::SceneObject* found = engine().find_with_tag(vehicle_tag)) vehicle_ = found->ref();
    cs::SceneObject* vehicle = vehicle_ && vehicle_->active_in_hierarchy() ? vehicle_.get() : nullptr;
    cs::SceneObject* next = nullptr;
    for (const auto& child : targets->children())
        if (child->active_in_hierarchy()) {
            next = child.get();
            break;
        }
    show(vehicle && next);
    if (!vehicle || !next) {
        if (distance_text) distance_text->text.clear();
        shown_metres_ = -1;
        return;
    }
    const cs::Vec3 from = vehicle->position();
    object().set_position(from + cs::Vec3(0.0f, height, 0.0f));
    const cs::SceneObject* turn = next_turn(from);
    cs::Vec3 ahead = (turn ? turn->position() : next->position()) - from;
    ahead.y = 0.0f;
    object().set_rotation(cs::look_rotation(ahead, object().rotation()));
    const float length = glm::length(ahead);
    if (length > 1e-3f) {
        const cs::Vec3 way = ahead / length;
        const cs::Quat facing = cs::look_rotation(way);
        for (std::size_t i = 0; i < chevrons.size(); ++i) {
            cs::SceneObject* chevron = chevrons[i].get();
            if (!chevron) continue;
            const float along = chevron_start + chevron_spacing * static_cast<float>(i);
            const bool before_target = along < length - 2.0f;
            if (chevron->active_self() != before_target) chevron->set_active(before_target);
            if (!before_target) continue;
            chevron->set_position(from + way * along + cs::Vec3(0.0f, chevron_height, 0.0f));
            chevron->set_rotation(facing);
        }
    }
    cs::Vec3 to_target = next->position() - from;
    to_target.y = 0.0f;
    const long metres = std::lround(glm::length(to_target));
    if (distance_text && metres != shown_metres_) distance_text->text = "TARGET " + std::to_string(metres) + " m";
    shown_metres_ = metres;
}

const cs::SceneObject* TargetArrow::next_turn(const cs::Vec3& from) {
    cs::SceneObject* way = nullptr;
    for (const auto& w : ways)
        if (w && w->active_in_hierarchy()) {
            way = w.get();
            break;
        }
    if (way != way_.get()) {
        way_ = way ? way->ref() : cs::Ref<cs::SceneObject>();
        turn_ = 0;
    }
    if (!way) return nullptr;
    const auto near = [&](int i) {
        cs::Vec3 d = way->child(i).position() - from;
        d.y = 0.0f;
        return glm::length(d) < turn_reached;
    };
    for (int i = way->child_count() - 1; i >= turn_; --i)
        if (near(i)) {
            turn_ = i + 1;
            break;
        }
    return turn_ < way->child_count() ? &way->child(turn_) : nullptr;
}

void TargetArrow::show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (const auto& child : object().children()) child->set_active(shown);
    if (!shown)
        for (const auto& chevron : chevrons)
            if (chevron) chevron->set_active(false);
}
