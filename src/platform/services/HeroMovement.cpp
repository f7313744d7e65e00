/*
 * Each frame turns input into a yaw and then a displacement. Turning comes first and is written to
 * the object, so the same frame's motion already follows the new heading. Motion is worked out as
 * a clamped target position, but only the difference goes to the mover, which has the last word on
 * where the hero ends up.
 */
#include "platform/services/HeroMovement.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/physics/CharacterMover.h"

namespace cs {

CS_REGISTER(HeroMovement) {
    cls.field("speed", &HeroMovement::speed)
        .field("climb_speed", &HeroMovement::climb_speed)
        .field("turn_speed", &HeroMovement::turn_speed)
        .field("mouse_turn", &HeroMovement::mouse_turn)
        .field("key_turn_start", &HeroMovement::key_turn_start)
        .field("key_turn_ease", &HeroMovement::key_turn_ease)
        .field("min_height", &HeroMovement::min_height)
        .field("max_height", &HeroMovement::max_height)
        .field("bounds", &HeroMovement::bounds);
}

// The hero's capsule is its mover: one is added when the scene gives none, so that buildings,
// roofs and the ground stop every hero alike.
CharacterMover& HeroMovement::mover() {
    // The reference is kept between calls, so the component lookup, and the adding when that finds
    // nothing, run only while it is empty.
    if (CharacterMover* m = mover_.get()) return *m;
    mover_ = object().component_ref<CharacterMover>();
    if (!mover_) {
        auto& added = object().add_component<CharacterMover>();
        added.step_offset = 0.0f;  // a flyer rises by its own controls, not over ledges
        mover_ = added.ref_to<CharacterMover>();
    }
    return *mover_;
}

void HeroMovement::on_frame() {
    const Input& input = engine().input();
    const float dt = engine().time().delta();
    // With no time passed nothing below runs, so mouse motion, which is not scaled by dt, cannot
    // turn a paused hero either.
    if (dt <= 0.0f) return;

    const float keys = input.button_axis("TurnRight", "TurnLeft");
    // The held time restarts at zero on release, on a change of way and on the first frame of a
    // press, so each press begins at the starting rate.
    key_turn_held_ = keys != 0.0f && keys == key_turn_way_ ? key_turn_held_ + dt : 0.0f;
    key_turn_way_ = keys;
    const float ease = key_turn_ease > 0.0f ? std::min(1.0f, key_turn_held_ / key_turn_ease) : 1.0f;
    // With the defaults, 0.45 s held gives ease 0.5 and a rate of 0.1 + 0.9 * 0.25 = 0.325, about
    // 36 degrees per second.
    const float eased = keys * (key_turn_start + (1.0f - key_turn_start) * ease * ease);
    const float turn = std::clamp(eased + input.axis("Turn"), -1.0f, 1.0f);
    // The mouse axis is already an amount for this frame, so it is neither multiplied by dt nor
    // held to the stick's range.
    const float yaw = turn * turn_speed * dt + input.axis("Mouse X") * mouse_turn;
    SceneObject& hero = object();
    if (yaw != 0.0f) hero.set_rotation(glm::angleAxis(glm::radians(yaw), world_up) * hero.rotation());

    const float ahead =
        std::clamp(input.button_axis("Forward", "Back") + input.axis("Vertical") + input.axis("Move Y"), -1.0f, 1.0f);
    const float aside =
        std::clamp(input.button_axis("Right", "Left") + input.axis("Horizontal") + input.axis("Move X"), -1.0f, 1.0f);
    const float climb = input.button_axis("Rise", "Sink");
    if (ahead == 0.0f && aside == 0.0f && climb == 0.0f) return;

    // The heading without pitch or roll: flying forward never dives into the street.
    Vec3 forward = hero.forward();
    forward.y = 0.0f;
    // Looking straight up or down leaves almost no horizontal part to normalize, so a fixed
    // heading stands in.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : world_forward;
    const Vec3 right{forward.z, 0.0f, -forward.x};

    const Vec3 from = hero.position();
    Vec3 p = from + (forward * ahead + right * aside) * speed * dt + world_up * climb * climb_speed * dt;
    // The clamps act on the target, so a hero outside the box is drawn back in by its next move.
    // They need bounds of zero or more and min_height no greater than max_height.
    p.x = std::clamp(p.x, -bounds, bounds);
    p.z = std::clamp(p.z, -bounds, bounds);
    p.y = std::clamp(p.y, min_height, max_height);
    mover().move(p - from);
}

}  // namespace cs
