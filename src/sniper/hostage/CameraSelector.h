#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Moves the main camera to a fixed pose: before the first frame when asked, and whenever its
// object is pressed.
class CameraSelector : public cs::Component {
public:
    cs::Vec3 cameraPosition{0.0f};
    cs::Vec3 cameraRotation{0.0f};  // Euler angles, degrees
    bool activateOnStart = false;

    void on_start() override;
    void on_pressed() override;

private:
    void apply_pose();
};
