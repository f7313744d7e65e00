/*
 * Turns a button press into a shot: on_frame checks the fire rate, casts the ray from the camera
 * and draws the line from the gun's end. Hits are handed to the static director_test and push,
 * which keep no state of their own. ShotEffect runs beside this as a routine that shows the line
 * and later hides it.
 */
#include "hero/RayCastShooting.h"

#include "hero/DestroyByContact.h"
#include "hero/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Input.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

CS_REGISTER(RayCastShooting) {
    cls.field("gunDamage", &RayCastShooting::gunDamage)
        .field("fireRate", &RayCastShooting::fireRate)
        .field("weaponRange", &RayCastShooting::weaponRange)
        .field("hitForce", &RayCastShooting::hitForce)
        .field("gunEnd", &RayCastShooting::gunEnd)
        .field("cam", &RayCastShooting::cam);
}

namespace {

// Where both the weapon's ray and its development view start: viewport (0.75, 0.75), depth 0.
constexpr cs::Vec3 ray_viewport{0.75f, 0.75f, 0.0f};

}  // namespace

void RayCastShooting::on_start() {
    laserLine = object().component_ref<cs::LineRenderer>();
    gunAudio = object().component_ref<cs::AudioSource>();
}

void RayCastShooting::on_frame() {
    if (!engine().input().button_down("Fire3")) return;
    const float now = static_cast<float>(engine().time().game_time);
    // A press that comes too early is dropped, not kept for later. With fireRate 0.25 and a shot
    // at 2.0, a press at exactly 2.25 is still refused.
    if (now <= nextFire) return;
    nextFire = now + fireRate;

    start_routine(ShotEffect());
    const cs::Vec3 rayOrigin = cam->viewport_to_world(ray_viewport);
    laserLine->set_position(0, gunEnd->position());
    const cs::Vec3 forward = cam->object().forward();
    if (auto hit = engine().physics().raycast(rayOrigin, forward, weaponRange)) {
        laserLine->set_position(1, hit->point);
        director_test(*this, *hit);
        push(*hit, hitForce);
    } else {
        // On a miss the line ends at full range along the camera's forward axis, 50 units out by
        // default.
        laserLine->set_position(1, rayOrigin + forward * weaponRange);
    }
}

void RayCastShooting::director_test(cs::Component& shooter, const cs::RayHit& hit) {
    cs::SceneObject& target = hit.collider->object();
    GameManager* director = target.get_component<GameManager>();
    DestroyByContact* health = target.get_component<DestroyByContact>();
    if (!director) return;
    director->counter -= 1;
    shooter.invoke("Die", 2.0f);  // the shooter has no "Die": the request is logged and leads to nothing
    if (!health) throw cs::PlatformError("'" + target.path() + "' has no DestroyByContact");
    health->require_component<cs::Animator>().set_bool("Death", true);
}

void RayCastShooting::push(const cs::RayHit& hit, float force) {
    // The normal points out of the surface, so its negative pushes into it: normal (0, 0, -1) with
    // force 100 gives (0, 0, 100).
    if (hit.body) hit.body->add_force(-hit.normal * force);
}

cs::Routine RayCastShooting::ShotEffect() {
    gunAudio->play();
    laserLine->set_enabled(true);
    co_await cs::wait_seconds(shotDuration);
    laserLine->set_enabled(false);
}
