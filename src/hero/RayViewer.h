#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

// Development aid: draws the hero's ray weapon as a green debug ray every frame, from viewport (0.75, 0.75)
// at depth 0 of `cam` along its forward axis, `weaponRange` long. It does not change play.
class RayViewer : public cs::Component {
public:
    float weaponRange = 50.0f;
    cs::Ref<cs::Camera> cam;

    void on_frame() override;
};
