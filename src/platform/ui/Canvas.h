#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// The root of a UI tree; its rectangle is the screen, scaled from `reference_size`. A world-space
// canvas instead floats in the scene at its object's position, facing the screen, `world_size`
// units wide and high (a soldier's health bar); it is drawn under the screen's canvases, only
// in front of the main camera and within `max_distance` of it, and takes no presses.
class Canvas : public Component {
public:
    Vec2 reference_size{1280.0f, 720.0f};
    int sort_order = 0;
    bool world_space = false;
    Vec2 world_size{1.0f, 0.2f};
    float max_distance = 60.0f;
};

}  // namespace cs
