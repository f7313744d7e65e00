#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cs::desktop {

// Writes 8-bit RGB rows, top row first, as a PNG file. False (and `error` set) when it cannot.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
               std::string& error);

// Reads an 8-bit, non-interlaced PNG (grey, grey and alpha, RGB or RGBA) into RGBA rows, top row
// first. False (and `error` set, naming the file) for anything else or a damaged file.
bool read_png(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace cs::desktop
