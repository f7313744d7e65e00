#include "platform/services/ChaseCamera.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Register.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace cs {

CS_REGISTER(ChaseCamera) {
    cls.field("target", &ChaseCamera::target)
        .field("target_tag", &ChaseCamera::target_tag)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("look_height", &ChaseCamera::look_height)
        .field("follow_rate", &ChaseCamera::follow_rate)
        .field("turn_rate", &ChaseCamera::turn_rate)
        .field("margin", &ChaseCamera::margin);
}

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// From `from` toward `to` by the shorter way round.
float ease_angle(float from, float to, float amount) {
    float diff = std::remainder(to - from, 2.0f * pi);
    return from + diff * amount;
}

float ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

}  // namespace

SceneObject* ChaseCamera::find_target() {
    SceneObject* t = target.get();
    if (t && t->active_in_hierarchy()) return t;
    if (target_tag.empty()) return nullptr;
    t = engine().find_with_tag(target_tag);
    if (t && t != target.get()) {  // a new vehicle: the camera starts behind it
        target = t->ref();
        placed_ = false;
    }
    return t;
}

void ChaseCamera::on_frame() {
    SceneObject* t = find_target();
    if (!t) return;
    const float dt = engine().time().delta();
    // Between two physics steps the vehicle is followed where it is drawn, not where the last
    // step left it, so that the view does not stutter at a frame rate other than the step's.
    Vec3 base;
    Quat turn;
    drawn_pose(engine(), *t, engine().physics_alpha(), base, turn);
    const Vec3 ahead = turn * world_forward;
    const float heading = std::atan2(ahead.x, ahead.z);
    yaw_ = placed_ ? ease_angle(yaw_, heading, ease(turn_rate, dt)) : heading;

    const Vec3 back{-std::sin(yaw_), 0.0f, -std::cos(yaw_)};
    const Vec3 look = base + Vec3(0.0f, look_height, 0.0f);
    const Vec3 wanted = clear_of_walls(*t, look, base + Vec3(0.0f, height, 0.0f) + back * distance);
    // The eased place is checked again: easing from where it was may cut through a corner or a
    // roof's edge that the straight line to the wanted place clears.
    const Vec3 now =
        placed_ ? clear_of_walls(*t, look, glm::mix(object().position(), wanted, ease(follow_rate, dt))) : wanted;
    placed_ = true;
    object().set_position(now);
    object().look_at(look);
}

// The nearest place to `to` on the line from `from` that a sphere as wide as the near plane
// reaches without touching a wall, a roof or the ground: the view never cuts into a building.
Vec3 ChaseCamera::clear_of_walls(const SceneObject& followed, const Vec3& from, const Vec3& to) const {
    const float d = glm::distance(from, to);
    if (d < 1e-4f) return to;
    float radius = 0.3f;
    if (const auto* camera = get_component<Camera>()) {
        const Vec2 screen = engine().input().screen_size;
        radius = camera->near_plane_radius(screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f);
    }
    QueryFilter filter;
    filter.ignore = &followed;
    filter.ignore_moving_bodies = true;
    const Vec3 direction = (to - from) / d;
    if (auto hit = engine().physics().sweep_sphere(radius, from, direction, d + margin, filter))
        return from + direction * std::clamp(hit->distance - margin, 0.0f, d);
    return to;
}

}  // namespace cs
