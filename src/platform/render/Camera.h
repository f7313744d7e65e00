#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A perspective camera. The main camera is the first active one whose object is tagged
// "MainCamera", else the first active one.
class Camera : public Component {
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_plane = 0.3f;
    float far_plane = 1000.0f;

    // The world point at viewport position (x, y) (0..1 from the lower left of the view) and
    // depth z along the view: depth 0 is the camera's own position. The aspect is the screen's.
    Vec3 viewport_to_world(const Vec3& viewport) const;

    // The camera the player looks through now, or nullptr. The answer is kept until a camera is
    // switched on or off (its object's tag is read when it is switched on).
    static Camera* main(const Engine& engine);

    void on_enable() override;
    void on_disable() override;
};

}  // namespace cs
