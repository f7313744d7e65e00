#include "platform/fps/GroundMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER(GroundMover) {
    cls.field("radius", &GroundMover::radius)
        .field("foot_offset", &GroundMover::foot_offset)
        .field("step_offset", &GroundMover::step_offset)
        .field("grounded", &GroundMover::grounded);
}

namespace {

constexpr float skin = 0.02f;

bool is_self(const SceneObject& self, const SceneObject& hit) {
    for (const SceneObject* o = &hit; o; o = o->parent())
        if (o == &self) return true;
    return false;
}

}  // namespace

bool GroundMover::blocked(const Vec3& feet, const Vec3& along) const {
    const float length = glm::length(along);
    if (length < 1e-6f) return false;
    const Vec3 direction = along / length;
    // From just outside the walker's own body at knee height, so its own collider is not a wall.
    const Vec3 from = feet + world_up * (step_offset + skin) + direction * radius;
    auto hit = engine().physics().raycast(from, direction, length + skin);
    return hit && !is_self(object(), hit->collider->object());
}

Vec3 GroundMover::move(const Vec3& displacement) {
    SceneObject& self = object();
    const Vec3 start = self.position();
    const Vec3 feet = start - world_up * foot_offset;
    Vec3 across{displacement.x, 0.0f, displacement.z};
    if (blocked(feet, across)) across = Vec3(0.0f);

    // Look down from a step above the new spot to as far as this move falls: at the centre and
    // round the rim, so the walker's own body parts never hide the ground under them.
    const Vec3 over = feet + across + world_up * step_offset;
    const float fall = displacement.y < 0.0f ? -displacement.y : 0.0f;
    const float reach = step_offset + fall + skin;
    Vec3 target = feet + across + world_up * displacement.y;
    grounded = false;
    const Vec3 rim[] = {Vec3(0.0f), {radius, 0, 0}, {-radius, 0, 0}, {0, 0, radius}, {0, 0, -radius}};
    float ground = 0.0f;
    for (const Vec3& offset : rim) {
        auto hit = engine().physics().raycast(over + offset, -world_up, reach);
        if (!hit || is_self(self, hit->collider->object()) || hit->point.y < target.y - skin) continue;
        ground = grounded ? std::max(ground, hit->point.y) : hit->point.y;
        grounded = true;
    }
    // Ground within the skin of the feet leaves them where they are: ray hits wander by a
    // millimetre or so, and a walker standing still should not creep.
    if (grounded) target.y = std::abs(ground - feet.y) <= skin ? feet.y : ground;
    self.set_position(target + world_up * foot_offset);
    return self.position() - start;
}

}  // namespace cs
