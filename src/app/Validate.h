#pragma once

#include <iosfwd>
#include <string>

namespace cs {

// Reads and builds every campaign, scene, template and controller under `asset_dir`, without
// running anything. Prints each fault with its file and JSON place; returns the number found.
int validate_assets(const std::string& asset_dir, std::ostream& out);

}  // namespace cs
