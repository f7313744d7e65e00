#include "platform/services/VehicleRecovery.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/services/VehicleController.h"

namespace cs {

CS_REGISTER(VehicleRecovery) {
    cls.field("stuck_seconds", &VehicleRecovery::stuck_seconds)
        .field("progress", &VehicleRecovery::progress)
        .field("back_distance", &VehicleRecovery::back_distance)
        .field("track_spacing", &VehicleRecovery::track_spacing)
        .field("track_speed", &VehicleRecovery::track_speed)
        .field("lift", &VehicleRecovery::lift);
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
    object().set_position(chosen.position + Vec3(0.0f, lift, 0.0f));
    object().set_rotation(
        look_rotation(glm::length(ahead) > 1e-4f ? ahead : world_forward, Quat{1.0f, 0.0f, 0.0f, 0.0f}));
    if (auto* body = get_component<PhysicsBody>()) body->velocity = Vec3(0.0f);
    anchor_ = object().position();
    waited_ = 0.0f;
    ++resets_;
    engine().log().write("vehicle: stuck for " + std::to_string(static_cast<int>(stuck_seconds)) +
                         " s, put back on the road behind");
}

}  // namespace cs
