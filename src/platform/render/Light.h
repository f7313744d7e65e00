#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A light: "directional" lights along its object's forward axis, "point" from its position
// out to `range`. A flicker may drive the intensity below 0 for a moment: such a light lights
// nothing.
class Light : public Component {
public:
    std::string kind = "point";
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float range = 10.0f;
    float intensity = 1.0f;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace cs
