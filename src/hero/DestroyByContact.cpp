/*
 * Turns bolt contacts into lost health, and lost health into a delayed kill. on_collision_enter
 * subtracts the damage and runs death_steps, which schedules Die; Die removes the enemy, lowers
 * the director's counter and, when that reaches 0, stores the coins and the win before a panel is
 * shown.
 */
#include "hero/DestroyByContact.h"

#include "ads/AdsSDK.h"
#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"
#include "shell/MissionProgress.h"

// invoke names its target by string, so "Die" here and in death_steps must stay the same.
CS_REGISTER(DestroyByContact) {
    cls.field("manager", &DestroyByContact::manager)
        .field("enemyhealth", &DestroyByContact::enemyhealth)
        .field("enemyhealthbar", &DestroyByContact::enemyhealthbar)
        .op("Die", &DestroyByContact::Die);
}

void DestroyByContact::on_start() {
    manager = GameManager::in_scene(engine());
    enemyhealthbar->fill_amount = 1.0f;
    gunAudio = object().component_ref<cs::AudioSource>();
}

void DestroyByContact::on_frame() { enemyhealthbar->fill_amount = enemyhealth / 100.0f; }

void DestroyByContact::on_collision_enter(const cs::Collision& contact) {
    if (!contact.object().compare_tag("Bullet")) return;
    // From 100 the health goes to 60, 20 and -20, so the third bolt kills.
    if (enemyhealth > 0.0f) enemyhealth -= 40.0f;
    // A dying enemy goes through its death again at every further bolt.
    if (enemyhealth <= 0.0f) death_steps(contact.object());
}

void DestroyByContact::death_steps(cs::SceneObject& bullet) {
    auto& anim = require_component<cs::Animator>();
    anim.set_bool("Laser", false);
    anim.set_bool("Death", true);
    require_component<cs::LineRenderer>().set_enabled(false);
    gunAudio->play();
    engine().destroy(bullet);
    engine().clone(manager->Blood2, object().position(), object().rotation());
    require_component<cs::CapsuleCollider>().height = 0.6f;
    // Each further bolt schedules another Die; the earliest one does the work.
    invoke("Die", 5.0f);
}

void DestroyByContact::Die() {
    // The first Die removes the enemy and with it every Die still pending, even one due in the
    // same frame: one enemy is one kill.
    if (object().destroy_pending()) return;
    engine().destroy(object());
    // The counter drops here and not at the fatal hit, so a dying enemy still counts as left for
    // those 5 s, on the HUD and for the arrow.
    manager->counter -= 1;
    if (manager->counter > 0) return;

    // Saturating, so a huge balance stops at the limit instead of overflowing.
    manager->totalcoins = cs::saturating_add(manager->totalcoins, 200);
    engine().store().set_int(keys::coins, manager->totalcoins);
    shell::record_win(engine().store(), keys::ulevels);
    if (manager->gamecomplete) {
        request_interstitial();
        manager->GameCompletePanel->set_active(true);
    } else {
        manager->completepanel->set_active(true);
        request_interstitial();
    }
}

void DestroyByContact::request_interstitial() {
    // Without an ads instance the request is skipped and the mission still ends normally.
    if (AdsSDK* ads = AdsSDK::instance.get()) ads->ShowInterstitialAds();
}
