/*
 * Drives an enemy that either wanders or attacks, chosen anew each frame by its distance to the
 * player. In range, face_player turns it and counts down to a delayed Bullet; out of range, think
 * picks a target and a state, ground_check looks for the floor and walk moves the body. The two
 * modes keep separate countdowns, mytime in seconds and timethink in frames, and each stands still
 * while the other mode runs.
 */
#include "sniper/checkpoint/Enemy.h"

#include <algorithm>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Random.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

CS_REGISTER(Enemy) {
    cls.field("Player", &Enemy::Player)
        .field("PlayerDistance", &Enemy::PlayerDistance)
        .field("RotationDamping", &Enemy::RotationDamping)
        .field("Shell", &Enemy::Shell)
        .field("ShellSpawn", &Enemy::ShellSpawn)
        .field("mytime", &Enemy::mytime)
        .field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("moveDirection", &Enemy::moveDirection)
        .field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("footstepSound", &Enemy::footstepSound)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("Shooting", &Enemy::Shooting)
        .field("state", &Enemy::state)
        .field("characterController", &Enemy::characterController)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("isGrounded", &Enemy::isGrounded)
        .op("Bullet", &Enemy::Bullet);
}

namespace {

constexpr float sight_range = 15.0f;
constexpr float shot_period = 3.0f;
constexpr float shot_delay = 1.0f;
constexpr float pose_fade_seconds = 0.3f;
constexpr float shell_push = 2.0f;
constexpr float shell_life = 5.0f;
constexpr float turn_rate = 5.0f;
constexpr float gravity = -90.0f;

// The wander area: x between these bounds, given in this order to the platform's range.
constexpr int area_x_first = 680, area_x_second = 580;
constexpr int area_z_min = -34, area_z_end = 67;
constexpr int think_min = 100, think_end = 500;

// Keeps a blend weight within 0 to 1, so that a long frame can't turn or speed up past the goal:
// at a rate of 5, a frame of 0.02 s gives 0.1, and one of 0.3 s gives 1 instead of 1.5.
float fraction(float f) { return std::clamp(f, 0.0f, 1.0f); }

}  // namespace

void Enemy::on_create() {
    cs::SceneObject* look = engine().find_with_tag("Look");
    Player = look ? look->ref() : cs::Ref<cs::SceneObject>();
}

void Enemy::on_start() {
    // A Myself set beforehand is kept, so the poses may play on another object than the one that
    // moves.
    if (!Myself) Myself = object().ref();
    auto* mover = get_component<cs::CharacterMover>();
    characterController = mover ? mover->ref_to<cs::CharacterMover>() : cs::Ref<cs::CharacterMover>();
    Myself->require_component<cs::ClipPlayer>().play_queued(IdlePose);
}

void Enemy::on_frame() {
    const float t = engine().time().delta();
    const float d = glm::distance(object().position(), Player->position());
    PlayerDistance = d;
    // The early return skips walk as well, so an enemy in range neither steps nor falls.
    if (d < sight_range) {
        face_player(t);
        return;
    }
    think();
    isGrounded = ground_check();
    walk(t);
    // Added after the move, so it takes effect in the next frame. With GravityMult 1, a frame of
    // 0.02 s adds -1.8, which walk multiplies by Speed.
    if (!isGrounded) fallvelocity += GravityMult * gravity * t;
}

void Enemy::face_player(float t) {
    cs::SceneObject& self = object();
    const cs::Quat toward = cs::look_rotation(Player->position() - self.position(), self.rotation());
    self.set_rotation(glm::slerp(self.rotation(), toward, fraction(t * RotationDamping)));
    // mytime starts at 1 and the shot follows 1 second after it runs out, so the first shell comes
    // about 2 seconds after the player is in range. A scheduled shot is still fired if the player
    // leaves meanwhile.
    mytime -= t;
    if (mytime < 0.0f) {
        invoke("Bullet", shot_delay);
        mytime = shot_period;
    }
}

void Enemy::think() {
    if (timethink > 0) {
        timethink -= 1;  // frames, not seconds
        return;
    }
    cs::Random& random = engine().random();
    const int x = random.range(area_x_first, area_x_second);
    const int z = random.range(area_z_min, area_z_end);
    targetPosition = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
    // Target, waiting time and state are drawn together, so an enemy keeps walking or standing
    // until the frames run out, even if it reaches the target sooner.
    timethink = random.range(think_min, think_end);
    state = random.range(0, 2);
}

bool Enemy::ground_check() const {
    const auto* collider = get_component<cs::Collider>();
    // Without a collider there is no centre to cast from, and the enemy counts as airborne.
    if (!collider) return false;
    if (const cs::CharacterMover* mover = characterController.get(); mover && mover->grounded) return true;
    const cs::SceneObject& self = object();
    const cs::Vec3 centre = self.position() + self.rotation() * collider->world_shape().center;
    // The reach is measured from the collider's centre, not from the feet: the default
    // DistanceToGround of 0.1 gives a ray of 0.2.
    return engine().physics().raycast(centre, -cs::world_up, DistanceToGround + 0.1f).has_value();
}

void Enemy::walk(float t) {
    cs::SceneObject& self = object();
    // Level with the enemy, the target gives a flat direction, so the body doesn't tilt up or down
    // as it turns.
    targetPosition.y = self.position().y;
    const cs::Vec3 to_target = targetPosition - self.position();
    const float length = glm::length(to_target);
    // On top of the target the length is close to 0; the zero direction avoids dividing by it.
    const cs::Vec3 dir = length > 0.00001f ? to_target / length : cs::Vec3(0.0f);
    // Component-wise, then renormalised: a quicker, rougher turn than the one toward the player.
    const cs::Quat toward = cs::look_rotation(dir, self.rotation());
    cs::Quat from = self.rotation();
    // A quaternion and its negative are the same rotation. Flipping the sign makes the blend take
    // the shorter way round.
    if (glm::dot(from, toward) < 0.0f) from = -from;
    const float f = fraction(t * turn_rate);
    self.set_rotation(glm::normalize(from * (1.0f - f) + toward * f));

    if (state == 0) {
        cross_fade(RunPose);
        // Walking eases in: with Slip 10 and a frame of 0.02 s, a fifth of the gap closes each
        // frame. Standing, below, stops the sideways motion at once.
        moveDirection += (dir - moveDirection) * fraction(t * Slip);
    } else if (state == 1) {
        cross_fade(IdlePose);
        moveDirection = cs::Vec3(0.0f);
    }
    // The fall speed replaces whatever the easing left in y, so walking and falling don't mix.
    moveDirection.y = fallvelocity;
    characterController->move({moveDirection.x * Speed * t, fallvelocity * Speed * t, moveDirection.z * Speed * t});
}

void Enemy::Bullet() {
    cross_fade(Shooting);
    const cs::SceneObject& spawn = *ShellSpawn;
    cs::Ref<cs::SceneObject> shell = engine().clone(Shell, spawn.position(), spawn.rotation());
    // The push follows the enemy's own forward axis, not that of the spawn point. A shell without
    // a physics body is left unpushed but still removed after 5 seconds.
    if (auto* body = shell->get_component<cs::PhysicsBody>()) body->add_force(object().forward() * shell_push);
    engine().destroy(*shell, shell_life);
}

void Enemy::cross_fade(const std::string& clip) {
    Myself->require_component<cs::ClipPlayer>().cross_fade(clip, pose_fade_seconds);
}
