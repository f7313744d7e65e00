/*
 * Relays the rifle clips' animation events to the rest of the hostage mission. The fire moment
 * goes through a static subscriber list, the load start travels up the object tree as a message,
 * and the aim and reload events write straight to the store, the HUD and the camera. The aim
 * operations dereference can and cam, so on_start has to resolve both before the first aim event.
 * AimingOn and AimingOf set the same flag, lens and four objects to opposite states, so a change
 * to one needs its counterpart in the other.
 */
#include "sniper/hostage/SniperBody.h"

#include <algorithm>

#include "platform/core/Messages.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

SniperBody::FireEvent SniperBody::Fire;

CS_REGISTER(SniperBody) {
    cls.field("can", &SniperBody::can)
        .field("cam", &SniperBody::cam)
        .field("cnControl", &SniperBody::cnControl)
        .op("FireMomentAnimation", &SniperBody::FireMomentAnimation)
        .op("AimingOn", &SniperBody::AimingOn)
        .op("AimingOf", &SniperBody::AimingOf)
        .op("Reload", &SniperBody::Reload)
        .op("StartLoadAnimation", &SniperBody::StartLoadAnimation);
}

// ---- the fire-moment event -------------------------------------------------------------

void SniperBody::FireEvent::subscribe(cs::Component& component, const std::string& operation) {
    // Duplicates are not filtered: a pair subscribed twice is called twice per raise and needs two
    // unsubscribes.
    subscribers_.push_back({component.weak_from_this(), &component, operation});
}

void SniperBody::FireEvent::unsubscribe(const cs::Component& component, const std::string& operation) {
    auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                           [&](const FireMoment& s) { return s.key == &component && s.operation == operation; });
    if (it != subscribers_.end()) subscribers_.erase(it);
}

void SniperBody::FireEvent::raise(cs::World& engine) const {
    const std::vector<FireMoment> snapshot = subscribers_;
    // The lock fails for a destroyed component, so its entry is skipped, yet it stays listed until
    // it is unsubscribed.
    for (const FireMoment& s : snapshot)
        if (auto target = s.target.lock()) engine.call(*target, s.operation);
}

// ---- start-up and animation events -----------------------------------------------------

void SniperBody::on_start() {
    cs::SceneObject* hud = engine().find("Canvas");
    can = hud ? hud->ref() : cs::Ref<cs::SceneObject>();
    cs::SceneObject* holder = object().parent();
    cs::SceneObject* rifle_camera = holder ? holder->parent() : nullptr;
    cam = rifle_camera ? rifle_camera->component_ref<cs::Camera>() : cs::Ref<cs::Camera>();
}

void SniperBody::FireMomentAnimation() { Fire.raise(engine()); }

void SniperBody::AimingOn() {
    engine().store().set_int(keys::aiming, 1);
    cam->field_of_view = 25.0f;
    can->child(0).set_active(true);
    can->child(2).set_active(true);
    object().child(1).set_active(false);
    object().child(2).set_active(false);
}

void SniperBody::AimingOf() {
    engine().store().set_int(keys::aiming, 0);
    // SniperControl::Reload restores the same 65 degrees; keep the two values equal.
    cam->field_of_view = 65.0f;
    can->child(0).set_active(false);
    can->child(2).set_active(false);
    object().child(1).set_active(true);
    object().child(2).set_active(true);
}

void SniperBody::Reload() { engine().store().set_int(keys::fire_button, 0); }

// "StartMoment" goes up from the rifle body; the rifle camera's SniperControl receives it.
void SniperBody::StartLoadAnimation() { cs::send_message_upwards(object(), "StartMoment"); }
