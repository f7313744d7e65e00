#include "platform/physics/CharacterMover.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Register.h"
#include "platform/physics/CapsuleCollider.h"

namespace cs {

CS_REGISTER(CharacterMover) {
    cls.field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("center", &CharacterMover::center)
        .field("step_offset", &CharacterMover::step_offset)
        .field("slope_limit", &CharacterMover::slope_limit)
        .field("skin_width", &CharacterMover::skin_width)
        .field("grounded", &CharacterMover::grounded);
}

namespace {

constexpr float tiny_move = 1e-6f;
constexpr int slide_passes = 4;

}  // namespace

ColliderShape CharacterMover::capsule() const {
    if (const auto* own = object().get_component<CapsuleCollider>(); own && own->enabled()) return own->world_shape();
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

QueryFilter CharacterMover::filter() const {
    QueryFilter f;
    f.ignore = &object();
    f.ignore_moving_bodies = true;
    if (const auto* own = object().get_component<Collider>()) f.ignore_layers = own->ignore_layers;
    return f;
}

// The capsule stays upright whatever the object's rotation; only its centre offset turns.
float CharacterMover::pass(Vec3& position, const Vec3& offset, std::optional<RayHit>* hit_out) {
    const float length = glm::length(offset);
    if (length < tiny_move) return 0.0f;
    const Vec3 direction = offset / length;
    const Vec3 from = position + object().rotation() * shape_.center;
    ColliderShape upright = shape_;
    upright.center = Vec3(0.0f);
    const auto hit =
        engine().physics().sweep(upright, from, Quat(1.0f, 0.0f, 0.0f, 0.0f), direction, length + skin_width, filter_);
    const float travel = hit ? std::clamp(hit->distance - skin_width, 0.0f, length) : length;
    position += direction * travel;
    if (hit_out) *hit_out = hit;
    return travel;
}

void CharacterMover::slide(Vec3& position, Vec3 offset) {
    const Vec3 wanted = offset;
    for (int i = 0; i < slide_passes && glm::length(offset) > tiny_move; ++i) {
        std::optional<RayHit> hit;
        const float length = glm::length(offset);
        const float travel = pass(position, offset, &hit);
        if (!hit || travel >= length) return;
        offset *= (length - travel) / length;
        // A surface too steep to stand on is a wall, even where the rounded bottom meets its edge
        // at a slant: sliding along the slant would lift the mover over any ledge below its radius.
        Vec3 normal = hit->normal;
        if (normal.y < std::cos(glm::radians(slope_limit))) {
            normal.y = 0.0f;
            if (glm::length(normal) < tiny_move) return;
            normal = glm::normalize(normal);
        }
        // Keep the part along the surface; stop rather than turn back in a corner.
        const float into = glm::dot(offset, normal);
        if (into < 0.0f) offset -= normal * into;
        if (glm::dot(offset, wanted) <= 0.0f) return;
    }
}

Vec3 CharacterMover::move(const Vec3& displacement) {
    SceneObject& o = object();
    shape_ = capsule();
    filter_ = filter();
    const Vec3 from = o.position();
    const int overlaps = engine().physics().overlap(shape_, from, o.rotation(), overlapping_, filter_);
    filter_.skip = std::span<Collider* const>(overlapping_, static_cast<std::size_t>(overlaps));

    const Vec3 across{displacement.x, 0.0f, displacement.z};
    const bool walking = glm::length(across) > tiny_move;
    const float walkable = std::cos(glm::radians(slope_limit));
    // Up first by the step height, across, then down by as much again: a ledge lower than the
    // step is climbed, a wall is slid along, open air ends where it was asked to.
    auto attempt = [&](bool stepping, bool& on_ground) {
        Vec3 position = from;
        const float climbed = stepping ? pass(position, world_up * step_offset) : 0.0f;
        if (displacement.y > 0.0f) pass(position, world_up * displacement.y);
        slide(position, across);
        const float down = climbed + std::max(0.0f, -displacement.y);
        // The ground is looked for a little below where the move ends, so that standing still on it counts.
        std::optional<RayHit> ground;
        const float fell = pass(position, -world_up * (down + 2.0f * skin_width), &ground);
        if (fell > down) position.y += fell - down;  // the probe never moves it further than asked
        on_ground = ground && ground->normal.y >= walkable;
        return position;
    };
    bool on_ground = false;
    Vec3 position = attempt(walking && step_offset > 0.0f, on_ground);
    // A step that ends perched on an edge too steep to stand on is no step: walk without it.
    if (walking && step_offset > 0.0f && !on_ground && position.y > from.y + tiny_move)
        position = attempt(false, on_ground);
    grounded = on_ground;

    o.set_position(position);
    return position - from;
}

}  // namespace cs
