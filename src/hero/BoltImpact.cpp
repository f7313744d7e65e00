/*
 * Filters each contact first, by physics body and then by tag, and only then leaves the flash and
 * the mark and removes the bolt.
 */
#include "hero/BoltImpact.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/services/ImpactMarks.h"

CS_REGISTER(BoltImpact) {
    cls.field("impact", &BoltImpact::impact)
        .field("pass_tag", &BoltImpact::pass_tag)
        .field("scorch", &BoltImpact::scorch);
}

void BoltImpact::on_collision_enter(const cs::Collision& contact) {
    // A bolt already due for removal can touch again; it must not leave a second flash.
    if (contact.body || object().destroy_pending()) return;
    // The tag may sit on a parent of the collider that was hit.
    for (const cs::SceneObject* o = &contact.object(); o; o = o->parent())
        if (o->compare_tag(pass_tag)) return;
    if (impact) engine().clone(impact, contact.point, cs::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    cs::ImpactMarks::leave(engine(), contact.point, contact.normal, scorch);
    engine().destroy(object());
}
