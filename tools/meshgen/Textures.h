#pragma once
// The few textures the props use, drawn from noise: a cartoon sea tile for the calm-sea plane.

#include <string>

namespace meshgen {

// Writes <folder>/sea_tile.png (tileable, size x size pixels).
bool writeSeaTile(const std::string& folder, int size);

}  // namespace meshgen
