/*
 * Steers a guard by rotation alone and lets the animator's "Speed" value supply the forward
 * movement. Trigger entries advance the waypoint index that the per-frame turn reads, while an
 * alert set from outside switches that turn to the hostage. Clip events drive the shot, which ends
 * in the hostage's own Dead. The guard's Dead switches the object off rather than destroying it,
 * and GuardAlarm's count of living guards relies on that.
 */
#include "sniper/hostage/EnemyControler.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Resources.h"
#include "sniper/hostage/Hostage.h"

namespace {

constexpr float turn_rate = 2.0f;        // radians per second
constexpr float length_change = 100.0f;  // what the turn may change of the direction's length

// Turns `from` toward `to` by at most `max_radians`, its length by at most `max_length`.
cs::Vec3 rotate_towards(const cs::Vec3& from, const cs::Vec3& to, float max_radians, float max_length) {
    // A zero-length vector has no direction to divide out, so these cases return early. A guard
    // standing exactly on its target keeps its facing.
    const float from_length = glm::length(from);
    const float to_length = glm::length(to);
    if (to_length < 1e-6f) return from;
    if (from_length < 1e-6f) return to;
    const cs::Vec3 a = from / from_length;
    const cs::Vec3 b = to / to_length;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    cs::Vec3 direction = b;
    if (angle > max_radians) {
        cs::Vec3 axis = glm::cross(a, b);
        if (glm::length(axis) < 1e-6f) axis = cs::world_up;  // opposite: turn about up
        direction = glm::angleAxis(max_radians, glm::normalize(axis)) * a;
    }
    // From a unit forward, a target 40 units away yields length 40, while one 300 away yields 1 +
    // 100 = 101.
    const float length = from_length + glm::clamp(to_length - from_length, -max_length, max_length);
    return direction * length;
}

}  // namespace

CS_REGISTER(EnemyControler) {
    cls.field("anim", &EnemyControler::anim)
        .field("aud", &EnemyControler::aud)
        .field("fire", &EnemyControler::fire)
        .field("can", &EnemyControler::can)
        .field("i", &EnemyControler::i)
        .field("firingCounter", &EnemyControler::firingCounter)
        .field("waypoints", &EnemyControler::waypoints)
        .field("hostage", &EnemyControler::hostage)
        .field("muzzlePosition", &EnemyControler::muzzlePosition)
        .field("alertTrigger", &EnemyControler::alertTrigger)
        .field("patroling", &EnemyControler::patroling)
        .op("ActiveWayPoints", &EnemyControler::ActiveWayPoints)
        .op("FireMomentEnemy", &EnemyControler::FireMomentEnemy)
        .op("MuzzleDestroy", &EnemyControler::MuzzleDestroy)
        .op("Dead", &EnemyControler::Dead);
}

void EnemyControler::on_start() {
    anim = object().component_ref<cs::Animator>();
    anim->set_bool("Patroling", patroling);
    aud = object().component_ref<cs::AudioSource>();
    fire = cs::load_sound(engine(), "AK-47 Single Shot2");
    cs::SceneObject* hud = engine().find("Canvas");
    can = hud ? hud->ref() : cs::Ref<cs::SceneObject>();
}

// ---- patrol ----------------------------------------------------------------------------

void EnemyControler::on_frame() {
    if (!patroling) return;
    // The alert is looked at only while the field patroling is true, so that field has to stay set
    // for an alerted guard to turn. Hiding the controls needs a "Canvas" with at least three
    // children.
    if (alertTrigger) {
        turn_toward(hostage->position());
        can->child(0).set_active(false);
        can->child(1).set_active(false);
        can->child(2).set_active(false);
    } else {
        turn_toward(waypoints->child(i).position());
    }
}

void EnemyControler::turn_toward(const cs::Vec3& point) {
    cs::SceneObject& guard = object();
    const cs::Vec3 d = point - guard.position();
    // At 0.02 s per frame the guard turns at most 0.04 radians, so a half turn takes about 1.6 s.
    const cs::Vec3 facing = rotate_towards(guard.forward(), d, turn_rate * engine().time().delta(), length_change);
    guard.set_rotation(cs::look_rotation(facing, guard.rotation()));
}

void EnemyControler::on_root_motion() {
    cs::SceneObject& guard = object();
    guard.translate(guard.forward() * (engine().time().delta() * anim->get_float("Speed")));
}

void EnemyControler::on_trigger_enter(cs::Collider& other) {
    cs::SceneObject& entered = other.object();
    if (!entered.compare_tag("Trigger")) return;
    // The index advances on the tag alone, without checking which point was entered, so the points
    // have to be met in child order. With four points the fourth entry makes i 4, which wraps to
    // 0. Point 0 is switched on at once because it is the next target; the rest follow after the
    // delay.
    i += 1;
    entered.set_active(false);
    if (i == waypoints->child_count()) {
        waypoints->child(0).set_active(true);
        i = 0;
        invoke("ActiveWayPoints", 3.0f);
    }
}

void EnemyControler::ActiveWayPoints() {
    for (const auto& point : waypoints->children()) point->set_active(true);
}

// ---- firing and death ------------------------------------------------------------------

void EnemyControler::FireMomentEnemy() {
    // At most two shots are fired. With the counter at 0, "Fire" stays set and the counter becomes
    // 1; at 1, "Fire" is cleared but this shot still goes off; from 2 on, nothing is fired. The
    // second shot's call to the hostage's Dead has no effect, as that method acts once.
    const std::int32_t c = firingCounter;
    if (c > 1) {
        anim->set_bool("Fire", false);
        return;
    }
    engine().log().write("FireMomentEnemy");
    engine().log().write("Mission Fail the hostage is dead");
    if (c == 1) anim->set_bool("Fire", false);
    firingCounter = c + 1;
    aud->play_one_shot(fire);
    const cs::Template flash = cs::require_template(engine(), "Gun");
    cs::SceneObject& clone = *engine().clone(flash, cs::Vec3(0.0f), cs::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    clone.set_parent(&*muzzlePosition, false);
    clone.set_local_position(cs::Vec3(0.0f));
    clone.set_local_rotation(cs::quat_from_euler({0.0f, 0.0f, 270.0f}));
    hostage->require_component<Hostage>().Dead();
}

void EnemyControler::MuzzleDestroy() {
    if (muzzlePosition->child_count() == 1) engine().destroy(muzzlePosition->child(0));
}

void EnemyControler::Dead() {
    const cs::Template ragdoll = cs::require_template(engine(), "RagDollMarine");
    // The ragdoll takes the guard's position but not its rotation: it starts at the identity.
    engine().clone(ragdoll, object().position(), cs::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    object().set_active(false);
    engine().time().time_scale = 1.0f;
}
