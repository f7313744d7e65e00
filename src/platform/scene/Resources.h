#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Template.h"

namespace cs {

class World;

// Resource lookup by name, from assets/resources: sounds/NAME.wav or .ogg, sprites/NAME.png or .bmp,
// templates/NAME.json. Names may hold spaces ("Button Click") and never leave that folder. Asking
// for a kind the named resource is not gives none (an empty clip, sprite or template).
AudioClip load_sound(World& engine, const std::string& name);
// The sprite's name, as a UI image shows it; "" for none.
std::string load_sprite(World& engine, const std::string& name);
// A template that cannot be read logs its fault and gives none.
Template load_template(World& engine, const std::string& name);
// The same, for a template the caller cannot go on without: none throws a PlatformError.
Template require_template(World& engine, const std::string& name);

}  // namespace cs
