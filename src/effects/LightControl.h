#pragma once

#include "platform/core/Component.h"

// Flickers the light on its own object: a new random intensity in [4, 5] every frame, in real
// frames, so it flickers on while the game is frozen too.
class LightControl : public cs::Component {
public:
    float nRand = 0.0f;  // the intensity given in the latest frame

    void on_frame() override;
};
