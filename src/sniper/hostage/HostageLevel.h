#pragma once

#include "platform/core/Component.h"

// The level selection writes the mission as "level", 0 to 14; the rifle reads its own key
// "Level", 1 to 15, and nothing else writes it. This sits in the mission scene and writes
// "Level" = "level" + 1 when the scene is built, before any start-up reads it.
class HostageLevel : public cs::Component {
public:
    void on_create() override;
};
