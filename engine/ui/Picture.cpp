/*
 * Builds pictures from raw pixels, encoded bytes, a file or a single colour, and all of these
 * routes end in setPixels. That is where the buffer is checked against the size and a new version
 * is stamped. Failed decoding or reading gives null and an error text, and fromFile adds the path.
 */
#include "engine/ui/Picture.h"

#include <atomic>

#include "engine/core/WholeFile.h"
#include "engine/io/PngFile.h"

namespace eng {

namespace {
// One counter for all pictures, atomic so that versions stay distinct across threads. The first
// stamp is 1, which leaves 0 for a picture never given pixels.
std::atomic<std::uint64_t> g_versions{0};
}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgba) { setPixels(width, height, std::move(rgba)); }

void Picture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // A 2 × 3 picture needs exactly 24 bytes; any other length, or a negative side, leaves an
    // empty 0 × 0 picture.
    if (width < 0 || height < 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        width = height = 0;
        rgba.clear();
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    version_ = ++g_versions;
}

std::shared_ptr<Picture> Picture::decode(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        error = "empty image data";
        return nullptr;
    }
    std::string why;
    std::optional<PngPixels> png = PngFile::decode({bytes, size}, why);
    if (!png) {
        error = "cannot decode the image: " + why;
        return nullptr;
    }
    return std::make_shared<Picture>(png->width, png->height, std::move(png->rgba));
}

std::shared_ptr<Picture> Picture::fromFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!WholeFile::read(path, bytes)) {
        error = "cannot read '" + path + "'";
        return nullptr;
    }
    auto p = decode(bytes.data(), bytes.size(), error);
    if (!p) error = path + ": " + error;
    return p;
}

std::shared_ptr<Picture> Picture::solid(int width, int height, const Colour& colour) {
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = byte(colour.r);
        px[i + 1] = byte(colour.g);
        px[i + 2] = byte(colour.b);
        px[i + 3] = byte(colour.a);
    }
    return std::make_shared<Picture>(width, height, std::move(px));
}

}  // namespace eng
