#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Binding.h"

namespace cs {

// A pressable UI element. Pointer down, pointer up and click each call the operations bound to
// them in the scene file, in the order written; `on_state` bindings are told the button's state
// (true at pointer down, false at pointer up), for buttons that are held. A press on one that is
// shown but cannot be pressed (a locked mission) is refused: it shakes and calls `on_refused`,
// so the player sees the press arrive.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> on_click;
    std::vector<Binding> on_down;
    std::vector<Binding> on_up;
    std::vector<StateBinding> on_state;
    std::vector<Binding> on_refused;

    void pointer_down();
    void pointer_up();
    void click();
    // Down, up, click: what a tap does; refused when it cannot be pressed.
    void press();
    // A press that cannot go through, on a button still shown.
    void refuse();
    // How far the refusal shake moves it now, in reference pixels across (0 when still).
    float shake() const;

    bool held() const { return held_; }
    // Whether a pointer can reach it now: active, enabled and interactable.
    bool pressable() const { return interactable && active_and_enabled(); }

private:
    bool held_ = false;
    double refused_at_ = -1.0;  // unscaled seconds: the shake runs while the game is frozen too
};

}  // namespace cs
