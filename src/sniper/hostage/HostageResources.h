#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

// The pixel size of a sprite of the built-in resources (assets/resources/sprites), which the
// platform's lookup by name does not give: (0, 0) when it has none or cannot be read.
namespace hostage {

cs::Vec2 sprite_size(cs::Engine& engine, const std::string& name);

}  // namespace hostage
