/*
 * Keeps a picture as bytes and moves it to and from PNG data. load reads a file and decode takes
 * bytes from the caller; both go through PngFile::decode and fromPng, which turns the rows over.
 * savePng turns them back through flippedRows. pixel and setPixel convert between the stored bytes
 * and float colours.
 */
#include "engine/render/Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/io/PngFile.h"

namespace eng {

namespace {
// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. A colour read by pixel therefore
// returns to the same byte in setPixel.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Files run top to bottom; our rows run bottom to top.
Image fromPng(const PngPixels& png) {
    Image img(png.width, png.height);
    const size_t row = static_cast<size_t>(png.width) * 4;
    for (int y = 0; y < png.height; ++y)
        std::copy_n(png.rgba.data() + static_cast<size_t>(png.height - 1 - y) * row, row,
                    img.bytes().data() + static_cast<size_t>(y) * row);
    return img;
}
}  // namespace

// Negative sizes become 0, which leaves rgba_ empty.
Image::Image(int width, int height, Colour fill) : width_(std::max(0, width)), height_(std::max(0, height)) {
    rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (size_t i = 0; i < rgba_.size(); i += 4) std::copy_n(px, 4, rgba_.data() + i);
}

std::optional<Image> Image::load(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!WholeFile::read(path, bytes)) {
        if (error) *error = "image '" + path + "': cannot be read";
        return std::nullopt;
    }
    std::string why;
    std::optional<PngPixels> png = PngFile::decode(bytes, why);
    if (!png) {
        if (error) *error = "image '" + path + "': " + why;
        return std::nullopt;
    }
    return fromPng(*png);
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::string* error) {
    std::string why;
    std::optional<PngPixels> png = PngFile::decode(bytes, why);
    if (!png) {
        if (error) *error = "image data: " + why;
        return std::nullopt;
    }
    return fromPng(*png);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        logWarning("screenshot '" + path + "': the image is empty");
        return false;
    }
    // Written beside the target and renamed over it, so a failed write leaves the old file whole.
    const std::string tmp = path + ".tmp";
    // The writer expects the top row first, and is told that rows start width_ * 4 bytes apart.
    const auto top = flippedRows();
    if (!stbi_write_png(tmp.c_str(), width_, height_, 4, top.data(), width_ * 4)) {
        std::remove(tmp.c_str());
        logWarning("cannot write image '" + path + "'");
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        logWarning("cannot write image '" + path + "': " + ec.message());
        return false;
    }
    return true;
}

Colour Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Four bytes per pixel, bottom row first: in a picture 4 wide, (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36. Code that changes the vector through bytes() must keep its length at width ×
    // height × 4 for this to hold.
    const std::uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::setPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

std::vector<std::uint8_t> Image::flippedRows() const {
    std::vector<std::uint8_t> out(rgba_.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // With height 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < height_; ++y)
        std::copy_n(rgba_.data() + static_cast<size_t>(y) * row, row, out.data() + static_cast<size_t>(height_ - 1 - y) * row);
    return out;
}

}  // namespace eng
