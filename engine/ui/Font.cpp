#include "engine/ui/Font.h"

#include <algorithm>

#include "engine/core/WholeFile.h"

namespace eng {

std::shared_ptr<Font> Font::fromFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!WholeFile::read(path, bytes)) {
        error = "cannot read font '" + path + "'";
        return nullptr;
    }
    // TrueType starts with 0x00010000 or "true", OpenType with "OTTO".
    auto tag = [&](const char* t) { return bytes.size() >= 4 && std::equal(t, t + 4, bytes.begin()); };
    bool ttf = bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0;
    if (!ttf && !tag("true") && !tag("OTTO")) {
        error = "'" + path + "' is not a TrueType font";
        return nullptr;
    }
    auto slash = path.find_last_of('/');
    return std::make_shared<Font>(slash == std::string::npos ? path : path.substr(slash + 1), std::move(bytes));
}

}  // namespace eng
