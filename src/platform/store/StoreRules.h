#pragma once

#include <string>

#include "platform/store/ProgressStore.h"

namespace cs {

struct Value;

// Reads the store's key rules from a settings file (assets/settings/progress.json):
//   {"game_keys": ["npa", ...], "add": ["Coins", ...], "highest": ["ulevels", ...]}
// "game_keys" are shared by every campaign; "add" and "highest" name how a number another
// process changed meanwhile is merged at a save (any other key: this process's value wins).
// A file that does not say so is an AssetError naming the file and place.
ProgressStore::KeyRules read_store_rules(const Value& json, const std::string& file);

}  // namespace cs
