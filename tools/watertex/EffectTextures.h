#pragma once
// The pictures of the water's effects, written into the water's texture folder:
//   caustic_00.png .. caustic_31.png   the caustic lights' cookie, one loop of 32 frames
//   droplet.png                        one drop of water on the lens (data: rg bend, b rim, a shape)
//   water_sheet.png                    the sheet of water that runs off the lens on surfacing (data)
//   debris.png                         a speck drifting in the water
//   sand.png                           rippled sand for shallow floors

#include <filesystem>

namespace watertex {

inline constexpr int kCausticFrames = 32;

// False when a file could not be written.
bool writeEffectTextures(const std::filesystem::path& dir);

}  // namespace watertex
