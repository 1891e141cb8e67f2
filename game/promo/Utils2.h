#pragma once
// The more-apps page's files in the persistent data folder, and its pictures:
//
//   <folder>/Brisel_MoreApps2.json      the cached descriptor, the exact text downloaded
//   <folder>/MoreAppIcon_<i>.png        the cached icon of list position i
//
// Icons belong to list positions, not to app ids. Pictures come from the engine's image decoding
// and are refused (null, one log line) when the file is not a PNG or is larger than kMaxIconSide.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace eng {
class Picture;
}

namespace game {

class Utils2 {
public:
    static constexpr const char* MORE_APPS_FILENAME2 = "Brisel_MoreApps2.json";
    // Largest icon side accepted, pixels.
    static constexpr int kMaxIconSide = 1024;
    // Pixels per world unit of a picture made from an icon.
    static constexpr float kIconPixelsPerUnit = 40.0f;

    static std::string GetSettingsFilePath(const std::string& folder);
    static bool ConfigFileExists(const std::string& folder);
    static std::string GetImagePath(const std::string& folder, int index);

    // True when the bytes are a PNG whose header gives a size within kMaxIconSide and which
    // decodes; why not, otherwise. Checked before an icon is written into the cache.
    static bool isAcceptableIcon(std::span<const std::uint8_t> bytes, std::string& why);

    // The picture of an image file, or null (logged) when it is absent or does not decode.
    static std::shared_ptr<eng::Picture> LoadPNG(const std::string& filePath);
    // A copy of the picture's pixels with its pivot at the centre and 40 pixels per unit.
    static std::shared_ptr<eng::Picture> SpriteFromTex2d(const eng::Picture& tex);
    // The cached icon of list position `index`, or null.
    static std::shared_ptr<eng::Picture> GetSprite(const std::string& folder, int index);
};

}  // namespace game
