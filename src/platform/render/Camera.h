#pragma once

#include "platform/core/Component.h"

namespace cs {

// A perspective camera. The main camera is the first active one whose object is tagged
// "MainCamera", else the first active one.
class Camera : public Component {
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_plane = 0.3f;
    float far_plane = 1000.0f;

    // The camera the player looks through now, or nullptr.
    static Camera* main(const Engine& engine);
};

}  // namespace cs
