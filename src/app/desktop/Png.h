#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cs::desktop {

// Writes 8-bit RGB rows, top row first, as a PNG file. False (and `error` set) when it cannot.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
               std::string& error);

}  // namespace cs::desktop
