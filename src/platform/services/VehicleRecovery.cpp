#include "platform/services/VehicleRecovery.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <cmath>
#include <optional>

#include "platform/core/Register.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/VehicleController.h"

namespace cs {

CS_REGISTER(VehicleRecovery) {
    cls.field("stuck_seconds", &VehicleRecovery::stuck_seconds)
        .field("progress", &VehicleRecovery::progress)
        .field("back_distance", &VehicleRecovery::back_distance)
        .field("track_spacing", &VehicleRecovery::track_spacing)
        .field("track_speed", &VehicleRecovery::track_speed)
        .field("lift", &VehicleRecovery::lift)
        .field("clear_ahead", &VehicleRecovery::clear_ahead)
        .field("wall_gap", &VehicleRecovery::wall_gap)
        .field("guide", &VehicleRecovery::guide);
}

void VehicleRecovery::on_start() {
    track_count_ = 0;
    keep_track(object().position(), track_speed, true);  // where the mission put it is a road
    anchor_ = object().position();
}

void VehicleRecovery::on_frame() {
    const float dt = engine().time().delta();
    if (dt <= 0.0f) return;
    const Vec3 at = object().position();
    const bool upright = object().up().y > 0.5f;
    const auto* body = get_component<PhysicsBody>();
    const float speed = body ? glm::length(Vec3(body->velocity.x, 0.0f, body->velocity.z)) : 0.0f;
    keep_track(at, speed, upright);

    const auto* controller = get_component<VehicleController>();
    const bool pushing = controller && std::abs(controller->throttle()) > 0.1f;
    if (glm::distance(at, anchor_) >= progress || !(pushing || !upright)) {
        anchor_ = at;
        waited_ = 0.0f;
        return;
    }
    waited_ += dt;
    if (waited_ >= stuck_seconds) put_back();
}

void VehicleRecovery::keep_track(const Vec3& at, float speed, bool upright) {
    if (!upright || speed < track_speed) return;
    if (track_count_ > 0 && glm::distance(track_[(track_count_ - 1) % kept].position, at) < track_spacing) return;
    track_[track_count_ % kept] = {at, object().rotation()};
    ++track_count_;
}

namespace {

constexpr float bumper = 0.5f;  // metres above the vehicle's base

// What stands within `reach` of `from` along `way`, the vehicle itself left out.
std::optional<RayHit> wall_toward(const SceneObject& vehicle, const Vec3& from, const Vec3& way, float reach) {
    QueryFilter self;
    self.ignore = &vehicle;
    return vehicle.engine().physics().raycast(from + Vec3(0.0f, bumper, 0.0f), way, reach, self);
}

}  // namespace

void VehicleRecovery::put_back() {
    const Vec3 stuck = object().position();
    // The newest kept point at least `back_distance` from where it stuck, else the oldest kept.
    const std::size_t oldest = track_count_ > kept ? track_count_ - kept : 0;
    Mark chosen = track_[oldest % kept];
    for (std::size_t i = track_count_; i-- > oldest;)
        if (glm::distance(track_[i % kept].position, stuck) >= back_distance) {
            chosen = track_[i % kept];
            break;
        }
    // Upright on the way it drove there, whatever it had rolled onto.
    Vec3 ahead = chosen.rotation * world_forward;
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : world_forward;
    Vec3 at = chosen.position;
    // A wall across that way (the far side of a T-junction): along it, toward the way on.
    // Looked for at bumper height: low walls (a quay, a railing) close a street as well as a house.
    if (const auto wall = wall_toward(object(), chosen.position, ahead, clear_ahead)) {
        Vec3 out = wall->normal;
        out.y = 0.0f;
        if (glm::length(out) > 0.5f) {
            out = glm::normalize(out);
            const Vec3 along = glm::normalize(glm::cross(world_up, out));
            Vec3 on = ahead;
            if (const SceneObject* g = guide.empty() ? nullptr : engine().find_path(guide)) on = g->forward();
            const Vec3 sides[] = {glm::dot(along, on) >= 0.0f ? along : -along,
                                  glm::dot(along, on) >= 0.0f ? -along : along};
            Vec3 stand = wall->point + out * wall_gap;
            stand.y = chosen.position.y;
            for (const Vec3& side : sides)
                if (!wall_toward(object(), stand, side, clear_ahead)) {
                    at = stand;
                    ahead = side;
                    break;
                }
        }
    }
    object().set_position(at + Vec3(0.0f, lift, 0.0f));
    object().set_rotation(look_rotation(ahead, Quat{1.0f, 0.0f, 0.0f, 0.0f}));
    if (auto* body = get_component<PhysicsBody>()) body->velocity = Vec3(0.0f);
    anchor_ = object().position();
    waited_ = 0.0f;
    ++resets_;
    engine().log().write("vehicle: stuck for " + std::to_string(static_cast<int>(stuck_seconds)) +
                         " s, put back on the road behind");
}

}  // namespace cs
