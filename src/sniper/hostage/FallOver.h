#pragma once

#include "platform/core/Component.h"

// A fallen guard's body: its figure (child 0) topples as one rigid piece about its feet, away
// from the camera that shot it, speeding up as it goes, and lies still.
class FallOver : public cs::Component {
public:
    float seconds = 0.7f;  // from upright to lying
    float angle = 88.0f;   // degrees from upright when it lies

    void on_start() override;
    void on_frame() override;

private:
    float elapsed_ = 0.0f;
    cs::Vec3 axis_{1.0f, 0.0f, 0.0f};  // world axis it turns about
};
