/*
 * At start, a mission button compares its own number with an unlock counter in the progress store
 * and opens itself if the counter has reached it.
 */
#include "shell/Level.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "shell/GameKeys.h"

CS_REGISTER(Level) {
    cls.field("LeveLId", &Level::LeveLId)
        .field("xLock", &Level::xLock)
        .field("xWon", &Level::xWon)
        .field("Locked", &Level::Locked)
        .field("unlockKey", &Level::unlockKey);
}

void Level::on_start() {
    auto& store = engine().store();
    const char* unlocks = unlockKey.empty() ? keys::ulevels : unlockKey.c_str();
    // An absent counter is created as 0 and saved, so on a fresh store mission 0 is open.
    if (!store.has_key(unlocks)) {
        store.set_int(unlocks, 0);
        store.save();
    }
    if (store.get_int(unlocks) >= LeveLId) {
        xLock->set_active(false);
        Locked = false;
        require_component<cs::Button>().set_enabled(true);
    }
    // Strictly greater, unlike the test above: with the counter at 3, mission 3 is open but not
    // yet won, while mission 2 carries the mark.
    if (xWon) xWon->set_active(store.get_int(unlocks) > LeveLId);
}
