#include "shell/MissionProgress.h"

#include <limits>

#include "shell/GameKeys.h"

namespace shell {

void record_win(cs::ProgressStore& store, const char* unlock_key) {
    // The mission after the won one, not one more than before: a win told twice opens one mission.
    const std::int32_t mission = store.get_int(keys::level);
    if (mission >= store.get_int(unlock_key) && mission < std::numeric_limits<std::int32_t>::max())
        store.set_int(unlock_key, mission + 1);
    store.save();
}

}  // namespace shell
