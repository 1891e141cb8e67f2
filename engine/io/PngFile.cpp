#include "engine/io/PngFile.h"

#include <png.h>

#include <cstring>

namespace eng {

bool PngFile::isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<PngPixels> PngFile::decode(std::span<const std::uint8_t> bytes, std::string& why) {
    if (!isPng(bytes)) {
        why = "not a PNG image";
        return std::nullopt;
    }
    // libpng's simplified reader reports errors in the image record instead of jumping out of
    // our frames; it errs on a bad CRC of any critical chunk and on a bad checksum of the data.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto failed = [&](const char* stage) {
        why = std::string(stage) + ": " + (image.message[0] ? image.message : "unreadable");
        png_image_free(&image);
        return std::nullopt;
    };
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return failed("damaged PNG header");
    const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide) || pixels > kMaxPixels) {
        why = "PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels is larger than " +
              std::to_string(kMaxSide) + " a side or " + std::to_string(kMaxPixels) + " pixels";
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    PngPixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return failed("damaged PNG data");
    // Warnings (a bad CRC of an ancillary chunk among them) leave the picture whole.
    png_image_free(&image);
    return out;
}

}  // namespace eng
