// uigen paints the interface pictures of the game's screens into the build's generated asset
// folder, with the button pulse that the menu scenes use:
//
//   textures/ui/*.png              buttons, panels, ribbon, level tile, lock, stars, coin, logo,
//                                  backgrounds and white icons
//   animations/ui/pulse.json       a gentle scale pulse for buttons that want attention
//   textures/ui/uigen.stamp        written last, once everything else is in place
//
// usage: uigen <generated asset folder>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/FileWrite.h"
#include "tools/uigen/Pictures.h"

namespace fs = std::filesystem;

namespace {

const char* kPulse =
    "{ \"name\": \"pulse\", \"length\": 1.0, \"wrap\": \"loop\",\n"
    "  \"curves\": [ { \"path\": \"\", \"property\": \"scale\", \"interpolation\": \"smooth\",\n"
    "                \"keys\": [[0, [1, 1, 1]], [0.5, [1.08, 1.08, 1]], [1.0, [1, 1, 1]]] } ] }\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uigen <generated asset folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path textures = root / "textures" / "ui";
    const fs::path animations = root / "animations" / "ui";
    std::error_code ec;
    for (const fs::path& d : {textures, animations}) {
        fs::create_directories(d, ec);
        if (ec) {
            std::fprintf(stderr, "uigen: cannot make %s: %s\n", d.string().c_str(), ec.message().c_str());
            return 1;
        }
    }
    for (const uigen::Picture& p : uigen::paintAll()) {
        if (!p.canvas.savePng((textures / p.name).string())) {
            std::fprintf(stderr, "uigen: cannot write %s\n", (textures / p.name).string().c_str());
            return 1;
        }
    }
    if (!tools::writeFileReplacing((animations / "pulse.json").string(), kPulse) ||
        !tools::writeFileReplacing((textures / "uigen.stamp").string(), "done\n")) {
        std::fprintf(stderr, "uigen: cannot write into %s\n", root.string().c_str());
        return 1;
    }
    return 0;
}
