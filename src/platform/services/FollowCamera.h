#pragma once

#include "platform/core/Component.h"

namespace cs {

// Keeps a chase camera (a child of what it follows) out of walls: each frame a ray from a pivot
// in the followed object to the camera's resting place finds the first surface between them,
// and the camera comes in to just short of it, at once; once the way is clear it eases back
// out, so that the screen never shows only the inside of a building.
class FollowCamera : public Component {
public:
    Vec3 pivot{0.0f, 1.2f, 0.0f};  // in the parent's frame: the point the camera looks past
    float margin = 0.4f;           // kept between the camera and the surface
    float closest = 1.0f;          // never nearer the pivot than this
    float ease_out = 8.0f;         // units per second back toward the resting place

    void on_start() override;
    void on_frame() override;

private:
    Vec3 rest_{0.0f};  // the local position the scene gave
    float distance_ = -1.0f;
};

}  // namespace cs
