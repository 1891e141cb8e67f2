#pragma once
// PNG pictures from outside the program (data files, downloads): decoded with libpng, every
// chunk's CRC and the image data's checksum checked, and sizes limited before anything large is
// allocated. This is the one PNG decoder of the engine.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, top row first, rows packed
};

class PngFile {
public:
    // A side at most this many pixels, and at most kMaxPixels in all (64 MiB of RGBA).
    static constexpr int kMaxSide = 8192;
    static constexpr std::uint64_t kMaxPixels = 16ull * 1024 * 1024;

    // True when bytes start with the PNG signature.
    static bool isPng(std::span<const std::uint8_t> bytes);
    // Any PNG (grey, palette, 16-bit, interlaced, with or without alpha) as 8-bit RGBA. Empty
    // with why set for anything damaged, truncated, followed by a bad CRC, or too large.
    static std::optional<PngPixels> decode(std::span<const std::uint8_t> bytes, std::string& why);
};

}  // namespace eng
