#include "hero/EnemyRaycastShooting.h"

#include <cmath>

#include "hero/RayCastShooting.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

CS_REGISTER(EnemyRaycastShooting) {
    cls.field("player", &EnemyRaycastShooting::player)
        .field("distance", &EnemyRaycastShooting::distance)
        .field("speed", &EnemyRaycastShooting::speed)
        .field("gunDamage", &EnemyRaycastShooting::gunDamage)
        .field("fireRate", &EnemyRaycastShooting::fireRate)
        .field("weaponRange", &EnemyRaycastShooting::weaponRange)
        .field("hitForce", &EnemyRaycastShooting::hitForce)
        .field("gunEnd", &EnemyRaycastShooting::gunEnd)
        .field("m", &EnemyRaycastShooting::m)
        .field("cam", &EnemyRaycastShooting::cam)
        .field("anim2", &EnemyRaycastShooting::anim2)
        .field("Speed", &EnemyRaycastShooting::Speed)
        .field("Aim", &EnemyRaycastShooting::Aim)
        .field("Grounded", &EnemyRaycastShooting::Grounded)
        .field("destroy", &EnemyRaycastShooting::destroy)
        .op("Sound", &EnemyRaycastShooting::Sound);
}

namespace {

// The distance bands, in world units from the hero.
constexpr float far_band = 50.0f;
constexpr float approach_outer = 40.0f;
constexpr float approach_inner = 15.0f;
constexpr float firing_range = 20.0f;
// Counted per frame, not per second.
constexpr float walk_step = 0.05f;
constexpr float drain_per_hit = 0.01f;

}  // namespace

void EnemyRaycastShooting::on_start() {
    destroy = object().component_ref<DestroyByContact>();
    m = GameManager::in_scene(engine());
    laserLine = object().component_ref<cs::LineRenderer>();
    anim2 = object().component_ref<cs::Animator>();
    anim2->set_bool("Idle", true);
    gunAudio = object().component_ref<cs::AudioSource>();
}

void EnemyRaycastShooting::on_frame() {
    m->enemylaser->set_enabled(false);
    anim2->set_float("Speed", 0.0f);

    const float d = glm::distance(object().position(), m->Superman->position());
    distance = d;

    if (d > far_band) object().look_at(m->pointer->position());

    if (d < approach_outer && d > approach_inner) {
        object().look_at(m->Superman->position());
        anim2->set_float("Speed", 1.0001f);
        anim2->set_bool("Aim", false);
        anim2->set_bool("Grounded", true);
        walk_towards(player->position());
    }

    if (d <= firing_range && destroy->enemyhealth > 0.0f) fire();
}

void EnemyRaycastShooting::walk_towards(const cs::Vec3& target) {
    const cs::Vec3 here = object().position();
    const cs::Vec3 v = target - here;
    const float sq = glm::dot(v, v);
    if (sq == 0.0f || sq <= 0.0025000002f)
        object().set_position(target);
    else
        object().set_position(here + v / std::sqrt(sq) * walk_step);
}

void EnemyRaycastShooting::fire() {
    anim2->set_bool("Laser", true);
    m->enemylaser->set_enabled(true);
    object().look_at(m->Superman->position());
    ShotEffect();  // one per firing frame: there is no fire rate

    const cs::Vec3 rayOrigin = cam->viewport_to_world({0.75f, 0.75f, 0.0f});
    laserLine->set_position(0, gunEnd->position());
    auto hit = engine().physics().raycast(rayOrigin, cam->object().forward(), weaponRange);
    if (!hit) return;  // the beam's end stays where the last hit put it

    laserLine->set_position(1, hit->point);
    GameManager::playerhealth -= drain_per_hit;  // whatever the ray hit
    if (GameManager::playerhealth <= 0.0f) {
        engine().clone(m->Blood, m->gunend->position(), m->gunend->rotation());
        player->set_active(false);
    }
    RayCastShooting::director_test(*this, *hit);
    RayCastShooting::push(*hit, hitForce);
}

void EnemyRaycastShooting::ShotEffect() {
    laserLine->set_enabled(true);
    const double off_at = engine().time().game_time + shotDuration;
    if (beam_off_next_ == beam_off_times_.size()) {  // none waiting: the buffer starts over
        beam_off_times_.clear();
        beam_off_next_ = 0;
    }
    beam_off_times_.push_back(off_at);
    if (beam_timer_ == 0) beam_timer_ = engine().call_at(*this, off_at, &EnemyRaycastShooting::shot_effect_ends);
}

void EnemyRaycastShooting::shot_effect_ends(cs::Component& component, std::uint64_t ticket) {
    auto& self = static_cast<EnemyRaycastShooting&>(component);
    if (ticket != self.beam_timer_) return;  // a timer from before the soldier was switched off
    self.beam_timer_ = 0;
    // Every effect due by now ends in this frame, as their steps would have.
    const double now = self.engine().time().game_time + 1e-7;
    auto& times = self.beam_off_times_;
    while (self.beam_off_next_ < times.size() && times[self.beam_off_next_] <= now) ++self.beam_off_next_;
    // Under steady fire the list never runs empty: what has passed goes, and the storage stays.
    if (self.beam_off_next_ * 2 > times.size()) {
        times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(self.beam_off_next_));
        self.beam_off_next_ = 0;
    }
    if (self.beam_off_next_ < times.size())
        self.beam_timer_ =
            self.engine().call_at(self, times[self.beam_off_next_], &EnemyRaycastShooting::shot_effect_ends);
    self.laserLine->set_enabled(false);
}

// Effects end with their soldier's deactivation, as stepwise routines do; disabling the
// component alone leaves them running.
void EnemyRaycastShooting::on_disable() {
    if (object().active_in_hierarchy()) return;
    beam_off_times_.clear();
    beam_off_next_ = 0;
    beam_timer_ = 0;
}

void EnemyRaycastShooting::Sound() { gunAudio->play(); }
