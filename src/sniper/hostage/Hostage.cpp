/*
 * Runs the hostage from one hiding point to the next and turns its arrival or its death into the
 * end of the mission. A fire moment aims it at waypoint i and sets "Run", root motion carries it
 * forward, and the trigger at the point stops it and advances i. Winning and losing both go
 * through a delayed call to hostage::end_mission, which needs the "Canvas" found at start-up.
 */
#include "sniper/hostage/Hostage.h"

#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Resources.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"
#include "sniper/hostage/HostageResources.h"
#include "sniper/hostage/SniperBody.h"

CS_REGISTER(Hostage) {
    cls.field("anim", &Hostage::anim)
        .field("can", &Hostage::can)
        .field("aud", &Hostage::aud)
        .field("deadSound", &Hostage::deadSound)
        .field("i", &Hostage::i)
        .field("deadCounter", &Hostage::deadCounter)
        .field("waypoints", &Hostage::waypoints)
        .op("Run", &Hostage::Run)
        .op("Free", &Hostage::Free)
        .op("Dead", &Hostage::Dead)
        .op("LoadGameOver", &Hostage::LoadGameOver)
        .op("MissionComplete", &Hostage::MissionComplete);
}

void Hostage::on_enable() { SniperBody::Fire.subscribe(*this, "Run"); }

void Hostage::on_disable() { SniperBody::Fire.unsubscribe(*this, "Run"); }

void Hostage::on_start() {
    anim = object().component_ref<cs::Animator>();
    cs::SceneObject* hud = engine().find("Canvas");
    can = hud ? hud->ref() : cs::Ref<cs::SceneObject>();
    aud = object().add_component<cs::AudioSource>().ref_to<cs::AudioSource>();
    deadSound = cs::load_sound(engine(), "EnemyDeathSound2");
}

void Hostage::on_root_motion() {
    cs::SceneObject& self = object();
    self.translate(self.forward() * (engine().time().delta() * anim->get_float("Speed")));
}

// ---- hiding points ---------------------------------------------------------------------

void Hostage::on_trigger_enter(cs::Collider& other) {
    cs::SceneObject& entered = other.object();
    if (!entered.compare_tag("WayPoint")) return;
    engine().log().write("Hide to other location");
    entered.set_active(false);
    anim->set_bool("Run", false);

    // The index names the next target, so it stops at the last child instead of running past it.
    // With four points, i goes 0, 1, 2, 3, and an entry with i already 3 completes the mission.
    const int last = waypoints->child_count() - 1;
    if (i < last) {
        i += 1;
    } else {
        engine().log().write("Good Job Mission Complete");
        anim->set_trigger("Applase");
        invoke("MissionComplete", 2.0f);
    }

    // This has to follow the clearing of "Run" above, since Free sets it again. Free can skip
    // points and leave i behind: going from point 1 straight to point 3, i is still 2 on arrival
    // and the test above does not complete the mission. Comparing names does, so the last point's
    // name must differ from the others'.
    if (engine().store().get_int(keys::totall_enemies) == 1) {
        Free();
        if (entered.name() == waypoints->child(last).name()) {
            anim->set_trigger("Applase");
            invoke("MissionComplete", 2.0f);
        }
    }
}

void Hostage::Run() { run_to(waypoints->child(i)); }

void Hostage::Free() { run_to(waypoints->child(waypoints->child_count() - 1)); }

void Hostage::run_to(const cs::SceneObject& point) {
    object().look_at(point.position());
    anim->set_bool("Run", true);
}

// ---- death and the results -------------------------------------------------------------

void Hostage::Dead() {
    // Several shots may hit the hostage, but only the first queues the result screen and plays the
    // death.
    if (deadCounter != 0) return;
    engine().log().write("GameOver hostage is dead");
    invoke("LoadGameOver", 2.5f);
    aud->play_one_shot(deadSound);
    anim->set_trigger("Dead");
    engine().time().time_scale = 1.0f;
    deadCounter += 1;
    require_component<cs::BoxCollider>().set_enabled(false);
    // Disabling the component ends its subscription to the rifle, so a later shot does not set the
    // dying figure running. The object itself stays active and visible.
    set_enabled(false);
    engine().destroy(require_component<cs::PhysicsBody>());
}

void Hostage::LoadGameOver() { hostage::end_mission(engine(), *can, 2); }

void Hostage::MissionComplete() {
    hostage::end_mission(engine(), *can, 1);
    engine().log().write("Good Job All enemies are killed");
}
