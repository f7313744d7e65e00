/*
 * Works out afresh each frame whether a guard is under the aim, then sets the reticle's colour and
 * the lock mark from that one answer, so the two always agree.
 */
#include "sniper/hostage/AimMark.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"
#include "sniper/hostage/AimPoint.h"
#include "sniper/hostage/HostageResources.h"

CS_REGISTER(AimMark) {
    cls.field("shot", &AimMark::shot)
        .field("aim", &AimMark::aim)
        .field("mark", &AimMark::mark)
        .field("lock_mark", &AimMark::lock_mark)
        .field("free_color", &AimMark::free_color)
        .field("locked_color", &AimMark::locked_color);
}

void AimMark::on_frame() {
    bool on_guard = false;
    if (shot) {
        // under_aim may also hold the hostage, so the tag is checked here too.
        on_guard = shot->under_aim && shot->under_aim->compare_tag("Enemy");
    } else {
        const auto hit = hostage::aim_ray(engine(), *aim);
        on_guard =
            hit && hit->collider && hit->distance < hostage::shot_range && hit->collider->object().compare_tag("Enemy");
    }
    mark->require_component<cs::Image>().color = on_guard ? locked_color : free_color;
    // Switched only when the state changes, not every frame.
    if (lock_mark && lock_mark->active_self() != on_guard) lock_mark->set_active(on_guard);
}
