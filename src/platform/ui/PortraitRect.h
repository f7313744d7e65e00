#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// Where a UI element sits instead of its UiRect while its canvas is taller than wide (a phone held
// upright): the same fields, all of them authored, since a portrait screen rearranges a row of
// boxes rather than nudging one.
class PortraitRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
    bool stretch = false;
};

}  // namespace cs
