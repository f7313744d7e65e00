#pragma once

#include "platform/core/Component.h"
#include "platform/render/LineRenderer.h"

// Draws a thin two-point beam from `startPoint` to `endPoint` every frame.
class laserScript : public cs::Component {
public:
    cs::Ref<cs::SceneObject> startPoint;
    cs::Ref<cs::SceneObject> endPoint;

    void on_start() override;
    void on_frame() override;

private:
    cs::Ref<cs::LineRenderer> laserLine;
};
