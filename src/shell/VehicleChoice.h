#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// The vehicle campaign's choice of vehicle on its level selection: one button per entry of the
// mission's vehicle list, in its order, the chosen one marked. The choice is kept as "Vehicle",
// counted from 1 as the vehicle HUD reads it; absent, the first is the one driven.
class VehicleChoice : public cs::Component {
public:
    std::vector<cs::Ref<cs::SceneObject>> buttons;
    cs::Color chosen_color{0.95f, 0.55f, 0.15f, 1.0f};
    cs::Color other_color{0.2f, 0.25f, 0.4f, 1.0f};
    cs::AudioClip Click;

    void on_start() override;

    // UI action of button N (from 1).
    void Choose(std::int32_t vehicle);

private:
    void mark(std::int32_t vehicle);
};
