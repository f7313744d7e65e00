#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

// Shows what fits the player's hands: `touch_only` objects (on-screen sticks, touch hints) while
// the player plays by touch, `keys_only` objects (key hints) while a keyboard is in use. The
// front-end decides which (Input::touch_screen); the sim counts as a touch screen.
class InputHints : public Component {
public:
    std::vector<Ref<SceneObject>> touch_only;
    std::vector<Ref<SceneObject>> keys_only;

    void on_start() override { apply(); }
    void on_frame() override { apply(); }

private:
    void apply();
};

}  // namespace cs
