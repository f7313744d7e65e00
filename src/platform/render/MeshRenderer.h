#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace cs {

// Draws a primitive shape (box, sphere, capsule, cylinder, plane) in one colour, scaled by its
// object's transform, or the mesh of a MeshFilter on the same object when there is one.
// Data only: the desktop front-end turns it into draw calls.
class MeshRenderer : public Component {
public:
    std::string mesh = "box";  // one of the shapes is_shape names
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
    bool emissive = false;  // drawn unlit, e.g. beams and effects
    Material material;      // empty: drawn in `color`

    static bool is_shape(const std::string& name);

    void on_enable() override;
    void on_disable() override;

private:
    friend class DrawList;
    int draw_index_ = -1;  // its item in the engine's draw list while enabled
};

}  // namespace cs
