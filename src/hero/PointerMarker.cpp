/*
 * Shows `marker` while at least one object tagged "Enemy" has health left. An enemy in its death
 * delay is still tagged but no longer counts.
 */
#include "hero/PointerMarker.h"

#include "hero/DestroyByContact.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

CS_REGISTER(PointerMarker) { cls.field("marker", &PointerMarker::marker); }

void PointerMarker::on_frame() {
    engine().find_all_with_tag("Enemy", enemies_);
    bool standing = false;
    for (cs::SceneObject* enemy : enemies_)
        if (const auto* health = enemy->get_component<DestroyByContact>(); health && health->enemyhealth > 0.0f) {
            standing = true;
            break;
        }
    // Switches only on a change, not every frame.
    if (marker->active_self() != standing) marker->set_active(standing);
}
