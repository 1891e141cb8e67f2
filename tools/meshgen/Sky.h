#pragma once
// The four sky boxes of the levels: a bright day, a sunset, an overcast sky and a moonlit night.
// Each is six PNG faces and a ".cubemap" naming them.

#include <string>
#include <vector>

namespace meshgen {

// Names of the skies in level-group order: "day", "sunset", "cloudy", "night".
std::vector<std::string> skyNames();
// Writes <folder>/<name>_px.png ... <name>_nz.png and <folder>/<name>.cubemap; faces of size pixels.
bool writeSky(const std::string& folder, const std::string& name, int size);

}  // namespace meshgen
