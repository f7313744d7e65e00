/*
 * Derives the rifle's one-based mission number from the selected zero-based one: 4 is stored as 5.
 */
#include "sniper/hostage/HostageLevel.h"

#include "platform/core/Math.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(HostageLevel) {}

void HostageLevel::on_create() {
    auto& store = engine().store();
    store.set_int(keys::hostage_level, cs::saturating_add(store.get_int(keys::level), 1));
}
