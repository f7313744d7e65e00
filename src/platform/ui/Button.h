#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Binding.h"

namespace cs {

// A pressable UI element. Pointer down, pointer up and click each call the operations bound to
// them in the scene file, in the order written; `on_state` bindings are told the button's state
// (true at pointer down, false at pointer up), for buttons that are held.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> on_click;
    std::vector<Binding> on_down;
    std::vector<Binding> on_up;
    std::vector<StateBinding> on_state;

    void pointer_down();
    void pointer_up();
    void click();
    // Down, up, click: what a tap does.
    void press();

    bool held() const { return held_; }
    // Whether a pointer can reach it now: active, enabled and interactable.
    bool pressable() const { return interactable && active_and_enabled(); }

private:
    bool held_ = false;
};

}  // namespace cs
