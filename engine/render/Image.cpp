#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {

namespace {
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Image fromStb(unsigned char* data, int w, int h) {
    Image img(w, h);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, img.bytes().data() + static_cast<size_t>(y) * row);
    stbi_image_free(data);
    return img;
}
}  // namespace

Image::Image(int width, int height, Colour fill) : width_(std::max(0, width)), height_(std::max(0, height)) {
    rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (size_t i = 0; i < rgba_.size(); i += 4) std::copy_n(px, 4, rgba_.data() + i);
}

std::optional<Image> Image::load(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = "image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    return fromStb(data, w, h);
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::string* error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = std::string("image data: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    return fromStb(data, w, h);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        logWarning("screenshot '" + path + "': the image is empty");
        return false;
    }
    // Written beside the target and renamed over it, so a failed write leaves the old file whole.
    const std::string tmp = path + ".tmp";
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
    for (int y = 0; y < height_; ++y)
        std::copy_n(rgba_.data() + static_cast<size_t>(y) * row, row, out.data() + static_cast<size_t>(height_ - 1 - y) * row);
    return out;
}

}  // namespace eng
