#pragma once

#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace cs {

class SceneObject;

// Calls `operation` (with `arg`, null for none) on every component of `object` that has it,
// through the registry and in the failure convention. Returns how many received it.
int send_message(SceneObject& object, std::string_view operation, const Value& arg = {});

// The upward message: the same on `object`, then on each of its ancestors up to the root. No
// receiver is required; returns how many there were.
int send_message_upwards(SceneObject& object, std::string_view operation, const Value& arg = {});

}  // namespace cs
