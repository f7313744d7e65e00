#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

// The hostage mission's lookups of built-in resources by name (assets/resources): each gives
// nothing (an empty clip, name or template) when there is no resource of that kind by that name,
// so that the component that asked can decide what a missing one means.
namespace hostage {

// A sound under resources/sounds.
cs::AudioClip resource_sound(cs::Engine& engine, const std::string& name);
// The name of a sprite under resources/sprites, as UI images take it.
std::string resource_sprite(cs::Engine& engine, const std::string& name);
// The pixel size of a sprite, (0, 0) when it has none or cannot be read.
cs::Vec2 sprite_size(cs::Engine& engine, const std::string& name);
// A template object (the mission's named templates).
cs::Template resource_template(cs::Engine& engine, const std::string& name);

}  // namespace hostage
