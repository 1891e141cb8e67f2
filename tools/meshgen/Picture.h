#pragma once
// An RGBA picture in memory and its PNG file: sky faces and the few textures the props use.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/meshgen/Vec.h"

namespace meshgen {

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // top row first, as PNG stores it
    Picture(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255) {}
    // col 0..w-1 from the left, row 0..h-1 from the top; colour 0..1 per channel.
    void set(int col, int row, const Rgb& c, float alpha = 1);
};

// Written beside and renamed; false when the file cannot be made.
bool savePng(const Picture& p, const std::string& path);
bool saveText(const std::string& path, const std::string& text);

}  // namespace meshgen
