#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A UI text label.
class Text : public Component {
public:
    std::string text;
    int font_size = 32;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string align = "center";   // left, center or right
    std::string valign = "middle";  // top, middle or bottom: where the lines sit in the box
};

}  // namespace cs
