#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

// Moves its object as an upright capsule that solid colliders stop: a move slides along walls,
// climbs ledges up to `step_offset`, and tells whether it ended standing on walkable ground. The
// capsule is the object's CapsuleCollider when it has one (what others see is what is blocked),
// otherwise `radius`, `height` and `center` in world units. Triggers, moving bodies and the
// object's own colliders never block it, nor do colliders it already overlaps when a move starts
// (a script may put it inside a building): it cannot enter them, but it can always leave.
class CharacterMover : public Component {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0.0f};
    float step_offset = 0.3f;   // ledges up to this height are climbed
    float slope_limit = 45.0f;  // degrees: steeper surfaces are walls, not ground
    float skin_width = 0.02f;   // kept between the capsule and what it touches
    bool grounded = false;      // the last move ended on walkable ground; read-only for scenes

    // Moves the object by `displacement` (world units) as far as the world lets it; returns the
    // displacement made.
    Vec3 move(const Vec3& displacement);

private:
    ColliderShape capsule() const;
    QueryFilter filter() const;
    // One straight pass: as far along `offset` as the capsule goes, `skin_width` short of a hit.
    float pass(Vec3& position, const Vec3& offset, std::optional<RayHit>* hit = nullptr);
    void slide(Vec3& position, Vec3 offset);

    static constexpr int max_overlaps = 8;
    ColliderShape shape_;
    QueryFilter filter_;
    Collider* overlapping_[max_overlaps] = {};
};

}  // namespace cs
