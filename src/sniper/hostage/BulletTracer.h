#pragma once

#include "platform/core/Component.h"

// The rifle's bullet as the player sees it: a tracer that flies straight ahead from the muzzle
// and is gone after `life` seconds. It hits nothing; the aim ray decides every kill.
class BulletTracer : public cs::Component {
public:
    float speed = 300.0f;  // world units per second
    float life = 0.4f;     // seconds

    void on_start() override;
    void on_frame() override;

    // Target of the delayed call at the end of its life.
    void End();
};
