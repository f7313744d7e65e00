#pragma once

#include <string_view>

#include "platform/render/Mesh.h"

namespace cs::desktop {

// The primitive shapes a MeshRenderer names, each of unit size centred on the origin, with few
// sides: the game's low-poly look. Box and plane are the render data's own; sphere (diameter 1),
// cylinder (diameter 1, height 1) and capsule (diameter 0.7, height 1) are made here.
enum class Shape { box, sphere, capsule, cylinder, plane, count };

// `coarse`: the round shapes with half the sides and stacks, for where they cover a few pixels
// (the same for box and plane).
Mesh make_shape(Shape shape, bool coarse = false);
// The shape a renderer's `mesh` names; box for a name it does not know.
Shape shape_named(std::string_view name);

}  // namespace cs::desktop
