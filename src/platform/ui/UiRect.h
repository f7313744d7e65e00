#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// Where a UI element sits inside its parent's rectangle, in reference pixels: the anchor is a
// point of the parent (0..1 each way, 0,0 bottom-left), the pivot the matching point of this
// element, the offset moves it from there.
class UiRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
    bool stretch = false;  // fills the parent instead (offset and size ignored)
    // Placed in the whole screen rather than the part a banner's strip leaves, like the 3D view:
    // for what must line up with it (a crosshair, a scope). Matters on a canvas's own children.
    bool whole_screen = false;
};

}  // namespace cs
