/*
 * Packs float colours into RGBA bytes and passes pictures and text to the shared file writers,
 * returning their result.
 */
#include "tools/meshgen/Picture.h"

#include <algorithm>
#include <cmath>

#include "tools/common/FileWrite.h"
#include "tools/common/PngWrite.h"

namespace meshgen {

namespace {

// Clamping first makes out-of-range channels saturate instead of wrapping; 0.5 scales to 127.5 and
// rounds to 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void Picture::set(int col, int row, const Rgb& c, float alpha) {
    if (col < 0 || row < 0 || col >= w || row >= h) return;
    // With w = 10, col 3 of row 2 starts at byte 92.
    std::uint8_t* p = &rgba[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)) * 4];
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(alpha);
}

bool savePng(const Picture& p, const std::string& path) { return tools::writePng(path, p.w, p.h, p.rgba); }

bool saveText(const std::string& path, const std::string& text) { return tools::writeFileReplacing(path, text); }

}  // namespace meshgen
