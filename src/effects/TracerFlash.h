#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {
class LineRenderer;
}

// A muzzle flash that shows while a gun's tracer line shows: the mesh renderers of this object
// and its children are on exactly while `tracer` is enabled, flickering in size from frame to
// frame. The gun's own code switches the tracer; this only follows it, so play is unchanged.
class TracerFlash : public cs::Component {
public:
    cs::Ref<cs::LineRenderer> tracer;
    float flicker = 0.35f;  // the share of its size the flash loses every other frame

    void on_start() override;
    void on_frame() override;

private:
    cs::Vec3 size_{1.0f};
    bool shown_ = true;
    void show(bool on);
};
