#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cs {

// An on-screen button that holds a virtual button: bound to its Button's state
// (`"on_state": [{"target": ".", "call": "KeyHold.Hold"}]`), `key` is down while a finger holds
// the button, as the keyboard's own key would be ("Rise" is E on the desktop).
class KeyHold : public Component {
public:
    std::string key;

    void Hold(bool down);
    void on_disable() override;

private:
    bool holding_ = false;
};

}  // namespace cs
