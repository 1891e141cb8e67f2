#pragma once
// An 8-bit RGBA picture in memory. Rows run bottom to top (row 0 is the bottom row), as GL reads
// and samples them and as texture v runs; files are flipped on the way in and out.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

class Image {
public:
    Image() = default;
    // width, height: pixels, >= 0; every pixel starts as fill.
    Image(int width, int height, Colour fill = {0, 0, 0, 0});

    // A PNG from a file or from memory (see PngFile: checked and size-limited); empty with error
    // set when the data is bad.
    static std::optional<Image> load(const std::string& path, std::string* error = nullptr);
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // Writes a PNG; false with one log line when the file cannot be written.
    bool savePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // width × height × 4 bytes, bottom row first.
    const std::vector<std::uint8_t>& bytes() const { return rgba_; }
    std::vector<std::uint8_t>& bytes() { return rgba_; }

    // x, y: pixels from the bottom-left; outside the picture reads (0, 0, 0, 0) and writes nothing.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour c);
    // Rows reversed (top row first), as image files and GL cube faces expect them.
    std::vector<std::uint8_t> flippedRows() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace eng
