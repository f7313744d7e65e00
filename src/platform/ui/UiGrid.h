#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// Lays its object's active UI children out in rows of `cell`-sized boxes, `spacing` apart, as many
// to a row as the object's rectangle is wide (at most `columns`, when above 0), the block centred
// in the rectangle. A block taller or wider than the rectangle is shrunk, texts and all, to fit.
// The children's own rectangles then only place their insides.
class UiGrid : public Component {
public:
    Vec2 cell{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    int columns = 0;
};

}  // namespace cs
