#pragma once

#include "platform/core/Component.h"

// Keeps `distance` to `player` up to date, every frame.
class ReadytoAttack : public cs::Component {
public:
    cs::Ref<cs::SceneObject> player;
    float distance = 0.0f;

    void on_frame() override;
};
