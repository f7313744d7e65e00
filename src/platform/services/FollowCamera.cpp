/*
 * Places a child camera each frame from the local pose it had at start, never from last frame's,
 * so pitching builds up no drift. Input changes the pitch, the pitch turns the resting offset
 * about the pivot, and a sweep along that offset limits how far out the camera may sit. Only the
 * pitch, the current distance and the list of faded renderers carry over between frames. Fading
 * runs last, because it looks from the place the camera has just taken.
 */
#include "platform/services/FollowCamera.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace cs {

CS_REGISTER(FollowCamera) {
    cls.field("pivot", &FollowCamera::pivot)
        .field("margin", &FollowCamera::margin)
        .field("closest", &FollowCamera::closest)
        .field("ease_out", &FollowCamera::ease_out)
        .field("pitch_min", &FollowCamera::pitch_min)
        .field("pitch_max", &FollowCamera::pitch_max)
        .field("mouse_pitch", &FollowCamera::mouse_pitch)
        .field("pitch_speed", &FollowCamera::pitch_speed)
        .field("fade_alpha", &FollowCamera::fade_alpha);
}

namespace {

// What the camera's sweeps see: walls, roofs and the ground, never the bolts in flight nor the
// followed object itself.
QueryFilter walls_of(const SceneObject& followed) {
    QueryFilter f;
    f.ignore = &followed;
    f.ignore_moving_bodies = true;
    return f;
}

}  // namespace

// Taken before the first frame, since on_frame overwrites both values on the object.
void FollowCamera::on_start() {
    rest_ = object().local_position();
    rest_rotation_ = object().local_rotation();
}

// Only faded_ remembers the original alphas, so they are put back before the camera stops
// updating.
void FollowCamera::on_disable() { unfade(); }

float FollowCamera::sweep_radius() const {
    const Camera* camera = get_component<Camera>();
    if (!camera) return 0.3f;
    const Vec2 screen = engine().input().screen_size;
    return camera->near_plane_radius(screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f);
}

void FollowCamera::on_frame() {
    SceneObject* parent = object().parent();
    if (!parent) return;
    const float dt = engine().time().delta();
    const Input& input = engine().input();
    const float stick = std::clamp(input.axis("Pitch"), -1.0f, 1.0f);
    // Mouse movement is an amount and is not scaled by time; the stick is a rate, so full stick at
    // 60 degrees per second adds 1 degree in a 1/60 s frame.
    pitch_ = std::clamp(pitch_ + input.axis("Mouse Y") * mouse_pitch + stick * pitch_speed * dt, pitch_min, pitch_max);

    // Pitching orbits the camera about the pivot: looking up lowers it behind the followed object.
    const Quat tilt = glm::angleAxis(glm::radians(-pitch_), Vec3(1.0f, 0.0f, 0.0f));
    const Vec3 offset = tilt * (rest_ - pivot);
    const float full = glm::length(offset);
    object().set_local_rotation(tilt * rest_rotation_);
    // A camera resting on the pivot has no direction to sweep, and the divisions by `full` below
    // would fail; it still gets its rotation.
    if (full < 1e-4f) return;
    const Vec3 from = parent->transform_point(pivot);
    const Vec3 to = parent->transform_point(pivot + offset);
    const Vec3 direction = glm::normalize(to - from);
    const float reach = glm::distance(from, to);
    // With a parent scaled by 2, a local offset of 5 spans 10 world units; a hit at 6.4 with
    // margin 0.4 then allows (6.4 - 0.4) / 2 = 3 local units.
    const float scale = reach / full;  // world units per local unit along the offset

    float allowed = full;
    // The lower bound is capped at `full`, because std::clamp needs its bounds in order even when
    // the camera rests nearer than `closest`.
    if (auto hit = engine().physics().sweep_sphere(sweep_radius(), from, direction, reach, walls_of(*parent)))
        allowed = std::clamp((hit->distance - margin) / scale, std::min(closest, full), full);

    // A negative distance means not placed yet, so the first frame takes the allowed distance
    // without easing.
    if (distance_ < 0.0f || allowed < distance_)
        distance_ = allowed;
    else
        distance_ = std::min(allowed, distance_ + ease_out * dt / scale);
    object().set_local_position(pivot + offset / full * distance_);
    fade_between(object().position(), from);
}

// Fades what a ray from the camera to the pivot passes through; brings back what it no longer does.
void FollowCamera::fade_between(const Vec3& from, const Vec3& to) {
    between_.clear();
    const float d = glm::distance(from, to);
    if (d > 1e-3f) {
        QueryFilter filter = walls_of(*object().parent());
        seen_.clear();
        for (int i = 0; i < 4; ++i) {  // a few layers deep is all a chase camera meets
            // Skipping the colliders already found lets the next ray reach the layer behind them.
            filter.skip = seen_;
            auto hit = engine().physics().raycast(from, (to - from) / d, d, filter);
            if (!hit || !hit->collider) break;
            seen_.push_back(hit->collider);
            if (auto* r = hit->collider->object().get_component<MeshRenderer>()) between_.push_back(r);
        }
        // Also what the eye itself is inside of.
        ColliderShape eye;
        eye.kind = ColliderShape::Kind::sphere;
        eye.radius = 0.05f;
        Collider* inside[4];
        const int n = engine().physics().overlap(eye, from, Quat{1.0f, 0.0f, 0.0f, 0.0f}, inside, filter);
        for (int i = 0; i < n; ++i)
            if (auto* r = inside[i]->object().get_component<MeshRenderer>()) between_.push_back(r);
    }
    // Restoring comes before fading, so a renderer still in the way keeps its entry and its
    // original alpha; an entry whose renderer is gone is just dropped.
    std::erase_if(faded_, [&](Faded& f) {
        MeshRenderer* r = f.renderer.get();
        if (r && std::find(between_.begin(), between_.end(), r) != between_.end()) return false;
        if (r) r->color.w = f.alpha;
        return true;
    });
    for (MeshRenderer* r : between_) {
        if (std::any_of(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.renderer.get() == r; })) continue;
        // The alpha is saved before it is lowered. With fade_alpha 0.3, an alpha of 1.0 drops to
        // 0.3, while 0.2 stays 0.2 rather than turning more solid.
        faded_.push_back({r->ref_to<MeshRenderer>(), r->color.w});
        r->color.w = std::min(r->color.w, fade_alpha);
    }
}

void FollowCamera::unfade() {
    for (Faded& f : faded_)
        if (MeshRenderer* r = f.renderer.get()) r->color.w = f.alpha;
    faded_.clear();
}

}  // namespace cs
