#pragma once
// A picture for widgets and the GUI pass: RGBA pixels kept in memory, top row first. The drawing
// backend uploads it to the GPU when it is first drawn and again after its pixels change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

class Picture {
public:
    Picture() = default;
    // rgba holds width × height × 4 bytes, top row first.
    Picture(int width, int height, std::vector<std::uint8_t> rgba);

    // Decodes PNG bytes (checked and size-limited, see PngFile); null with error set when they are bad.
    static std::shared_ptr<Picture> decode(const std::uint8_t* bytes, std::size_t size, std::string& error);
    static std::shared_ptr<Picture> fromFile(const std::string& path, std::string& error);
    static std::shared_ptr<Picture> solid(int width, int height, const Colour& colour);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Changes with every change of the pixels; unique across pictures, so a backend that keys
    // uploads by address never mistakes a new picture at a reused address for an old one.
    std::uint64_t version() const { return version_; }

    // Where the picture is held, 0..1 from the bottom-left of the image.
    Vec2 pivot{0.5f, 0.5f};
    // Image pixels per world unit, > 0.
    float pixelsPerUnit = 100.0f;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
