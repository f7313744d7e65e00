#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// A short effect that plays each time its object switches on (or is cloned): its scale goes from
// the scene's to `end_scale` times that over `lifetime` seconds of game time, and the object is
// destroyed at the end when `destroy_when_done` is set (a clone), or holds its last size until it
// is switched off and on again (a flash that the scene shows now and then).
class EffectBurst : public cs::Component {
public:
    float lifetime = 0.5f;
    float end_scale = 2.0f;
    bool destroy_when_done = false;

    void on_create() override;
    void on_enable() override;
    void on_frame() override;

private:
    cs::Vec3 start_scale_{1.0f};
    float age_ = 0.0f;
};
