#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace cs {

// Shared by the asset readers: every fault names the file and the JSON place.
[[noreturn]] void fail_at(const std::string& file, const std::string& where, const std::string& what);
const Value& require_key(const Value& object, const char* key, const std::string& file, const std::string& where);
Vec3 read_vec3_at(const Value& v, const std::string& file, const std::string& where);
// Fails on any key of `object` that is not in `known` (nor "comment").
void only_keys(const Value& object, std::initializer_list<const char*> known, const std::string& file,
               const std::string& where);

}  // namespace cs
