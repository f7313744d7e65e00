#pragma once

#include "platform/store/ProgressStore.h"

namespace shell {

// Records a win of the mission "level" names the moment it happens: the mission after it opens
// under UNLOCK_KEY (the key the kind's next-mission action raises) and the store is saved
// before any panel shows, so a game closed on the win panel keeps the unlock. A replayed mission
// (below the unlock) changes nothing, so the next-mission action then raises "level" alone.
void record_win(cs::ProgressStore& store, const char* unlock_key);

}  // namespace shell
