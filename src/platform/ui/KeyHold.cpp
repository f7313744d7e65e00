#include "platform/ui/KeyHold.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(KeyHold) { cls.field("key", &KeyHold::key).op("Hold", &KeyHold::Hold); }

void KeyHold::Hold(bool down) {
    if (key.empty() || down == holding_) return;
    holding_ = down;
    engine().input().set_button(key, down);
}

// A button hidden while held (a panel opened over it) lets go of its key.
void KeyHold::on_disable() { Hold(false); }

}  // namespace cs
