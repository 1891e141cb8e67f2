#pragma once
// PNG files of the asset tools: 8-bit RGBA, libpng's default compression and filters, so that
// every build makes the same bytes.

#include <cstdint>
#include <span>
#include <string>

namespace tools {

// width, height: pixels, 1 and up; rgba: width * height * 4 bytes, top row first, rows packed.
// Written beside the target and renamed over it; false when the sizes do not match or the file
// cannot be made.
bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace tools
