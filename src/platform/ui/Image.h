#pragma once

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A UI image: a sprite (or a plain colour) filled from the left up to `fill_amount`.
class Image : public Component {
public:
    std::string sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fill_amount = 1.0f;

    // What the image shows: code may write any fill, the image draws it clamped to 0..1.
    float shown_fill() const { return std::clamp(fill_amount, 0.0f, 1.0f); }
};

}  // namespace cs
