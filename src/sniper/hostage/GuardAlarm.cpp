/*
 * Compares the number of guards lost since start-up with the number of shots judged, and raises a
 * single alarm when the losses fall behind. Each fire moment queues its own judgement, and the
 * alarm in turn queues the opening of fire.
 */
#include "sniper/hostage/GuardAlarm.h"

#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "sniper/hostage/EnemyControler.h"
#include "sniper/hostage/SniperBody.h"

CS_REGISTER(GuardAlarm) {
    cls.field("grace", &GuardAlarm::grace)
        .field("aimTime", &GuardAlarm::aimTime)
        .field("raised", &GuardAlarm::raised)
        .field("notice", &GuardAlarm::notice)
        .op("ShotFired", &GuardAlarm::ShotFired)
        .op("JudgeShot", &GuardAlarm::JudgeShot)
        .op("OpenFire", &GuardAlarm::OpenFire)
        .op("Alarm", &GuardAlarm::Alarm);
}

void GuardAlarm::on_enable() { SniperBody::Fire.subscribe(*this, "ShotFired"); }

void GuardAlarm::on_disable() { SniperBody::Fire.unsubscribe(*this, "ShotFired"); }

void GuardAlarm::on_start() { guards_ = standing_guards(); }

int GuardAlarm::standing_guards() const {
    // A dead guard's object is switched off, so the active ones are the living.
    return static_cast<int>(object().get_components_in_children<EnemyControler>().size());
}

void GuardAlarm::ShotFired() { invoke("JudgeShot", grace); }

// With three guards, two quick kills give 2 < 1 and then 2 < 2, so no alarm. A miss followed by a
// quick kill passes the first judgement at 1 < 1 and is caught by the second at 1 < 2. With nobody
// standing there is no one to alert.
void GuardAlarm::JudgeShot() {
    judged_ += 1;
    const int standing = standing_guards();
    if (guards_ - standing < judged_ && standing > 0) Alarm();
}

void GuardAlarm::Alarm() {
    if (raised) return;
    raised = true;
    engine().log().write("The guards heard a shot that missed");
    if (notice) notice->set_active(true);
    for (EnemyControler* guard : object().get_components_in_children<EnemyControler>()) {
        // Only the animator's bool is cleared below; the guard's own patroling field stays as it
        // was, because its turn toward the hostage depends on it.
        guard->alertTrigger = true;
        // It stops to aim: its controller leaves the walk.
        guard->anim->set_bool("Patroling", false);
    }
    invoke("OpenFire", aimTime);
}

// The guards are gathered afresh, so one killed during aimTime does not fire.
void GuardAlarm::OpenFire() {
    for (EnemyControler* guard : object().get_components_in_children<EnemyControler>())
        guard->anim->set_bool("Fire", true);
}
