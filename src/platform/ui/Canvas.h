#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// The root of a UI tree; its rectangle is the screen, scaled from `reference_size`.
class Canvas : public Component {
public:
    Vec2 reference_size{1280.0f, 720.0f};
    int sort_order = 0;
};

}  // namespace cs
