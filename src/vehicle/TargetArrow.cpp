#include "vehicle/TargetArrow.h"

#include <cmath>
#include <string>

#include "platform/core/Register.h"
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
    cs::Vec3 ahead = heading_for(from, next->position()) - from;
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

namespace {

// Where along the stretch of road from `a` to `b` the point nearest `at` lies (metres from `a`),
// and how far `at` is from it, on the ground.
struct OnLeg {
    float along, distance;
};
OnLeg nearest_on_leg(cs::Vec3 at, cs::Vec3 a, cs::Vec3 b) {
    at.y = a.y = b.y = 0.0f;
    const cs::Vec3 ab = b - a;
    const float span = glm::dot(ab, ab);
    const float t = span > 1e-6f ? glm::clamp(glm::dot(at - a, ab) / span, 0.0f, 1.0f) : 0.0f;
    return {t * std::sqrt(span), glm::length(at - (a + ab * t))};
}

float ground_distance(cs::Vec3 a, cs::Vec3 b) {
    a.y = b.y = 0.0f;
    return glm::length(a - b);
}

}  // namespace

cs::Vec3 TargetArrow::heading_for(const cs::Vec3& from, const cs::Vec3& target) {
    cs::SceneObject* way = nullptr;
    for (const auto& w : ways)
        if (w && w->active_in_hierarchy()) {
            way = w.get();
            break;
        }
    if (way != way_.get()) {
        way_ = way ? way->ref() : cs::Ref<cs::SceneObject>();
        turn_ = 0;
        way_start_ = from;
    }
    if (!way) return target;
    const int turns = way->child_count();
    const auto point = [&](int i) { return i < 0 ? way_start_ : i < turns ? way->child(i).position() : target; };
    // The guide follows where the vehicle is on the way, not only the turns it drove over: of the
    // legs still ahead (each ending at a turn, the last at the target) it takes the one the vehicle
    // is nearest, the later on a tie, so a corner cut wide or a parallel street moves it on.
    // A turn driven within `turn_reached` of counts as passed, as does every turn before it.
    int leg = turn_;
    OnLeg best = nearest_on_leg(from, point(turn_ - 1), point(turn_));
    for (int i = turn_ + 1; i <= turns; ++i) {
        const OnLeg on = nearest_on_leg(from, point(i - 1), point(i));
        if (on.distance <= best.distance) {
            leg = i;
            best = on;
        }
    }
    turn_ = leg;
    for (int i = turns - 1; i >= turn_; --i)
        if (ground_distance(way->child(i).position(), from) < turn_reached) {
            turn_ = i + 1;
            best = nearest_on_leg(from, point(turn_ - 1), point(turn_));
            break;
        }
    // Off the way more beside the start of the leg it is nearest than along it (driven on past
    // the turn into it, or short of it on another street): back to that turn first, as the road
    // goes, not straight across whatever lies between it and the leg's end (a river by the quay).
    if (best.along < best.distance && ground_distance(point(turn_ - 1), from) >= turn_reached) return point(turn_ - 1);
    return point(turn_);
}

void TargetArrow::show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (const auto& child : object().children()) child->set_active(shown);
    if (!shown)
        for (const auto& chevron : chevrons)
            if (chevron) chevron->set_active(false);
}
