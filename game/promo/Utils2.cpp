/*
 * Builds the cache file paths and turns cached icon files into pictures. GetSprite chains the
 * steps: path from the list position, LoadPNG to read and check the file, SpriteFromTex2d to set
 * pivot and scale. A null from LoadPNG passes straight through to the caller.
 */
#include "game/promo/Utils2.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/ui/Picture.h"

namespace game {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// PNG stores its numbers with the highest byte first: 00 00 04 00 gives 4 * 256 = 1024.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

}  // namespace

std::string Utils2::GetSettingsFilePath(const std::string& folder) { return joined(folder, MORE_APPS_FILENAME2); }

bool Utils2::ConfigFileExists(const std::string& folder) { return eng::Files::exists(GetSettingsFilePath(folder)); }

std::string Utils2::GetImagePath(const std::string& folder, int index) {
    return joined(folder, "MoreAppIcon_" + std::to_string(index) + ".png");
}

bool Utils2::isAcceptableIcon(std::span<const std::uint8_t> bytes, std::string& why) {
    // The signature, then the IHDR chunk: length, type, width, height.
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 of length, 4 of type, 4 of width and
    // 4 of height. The size test comes first because the reads below rely on it.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
        !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
        why = "not a PNG image";
        return false;
    }
    std::uint32_t width = bigEndian32(bytes.data() + 16);
    std::uint32_t height = bigEndian32(bytes.data() + 20);
    // Judged from the header alone, so an oversized image is refused before the decoder has to
    // unpack it. A side of 1024 passes, 1025 does not.
    if (width == 0 || height == 0 || width > std::uint32_t(kMaxIconSide) || height > std::uint32_t(kMaxIconSide)) {
        why = "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most " +
              std::to_string(kMaxIconSide) + " x " + std::to_string(kMaxIconSide) + ")";
        return false;
    }
    std::string error;
    if (!eng::Picture::decode(bytes.data(), bytes.size(), error)) {
        why = "image does not decode: " + error;
        return false;
    }
    return true;
}

// An absent or unreadable file returns null without a warning from here; only refused content is
// logged. An accepted file is decoded twice, once by the check and once for the result.
std::shared_ptr<eng::Picture> Utils2::LoadPNG(const std::string& filePath) {
    if (!eng::Files::exists(filePath)) return nullptr;
    std::optional<std::vector<std::uint8_t>> bytes = eng::Files::readBytes(filePath);
    if (!bytes) return nullptr;
    std::string why;
    if (!isAcceptableIcon(*bytes, why)) {
        eng::logWarning("MoreAppsPage: " + filePath + ": " + why);
        return nullptr;
    }
    std::string error;
    return eng::Picture::decode(bytes->data(), bytes->size(), error);
}

std::shared_ptr<eng::Picture> Utils2::SpriteFromTex2d(const eng::Picture& tex) {
    auto sprite = std::make_shared<eng::Picture>(tex.width(), tex.height(), tex.pixels());
    sprite->pivot = {0.5f, 0.5f};
    // At 40 pixels per unit an 80-pixel icon is 2 units wide.
    sprite->pixelsPerUnit = kIconPixelsPerUnit;
    return sprite;
}

std::shared_ptr<eng::Picture> Utils2::GetSprite(const std::string& folder, int index) {
    std::shared_ptr<eng::Picture> tex = LoadPNG(GetImagePath(folder, index));
    return tex ? SpriteFromTex2d(*tex) : nullptr;
}

}  // namespace game
