// uigen paints the interface pictures of the game's screens into the build's generated asset
// folder, with the few materials and the button pulse that the menu scenes use:
//
//   textures/ui/*.png              buttons, panels, ribbon, level tile, lock, stars, coin, logo,
//                                  backgrounds and white icons
//   materials/screens/*.mat        plain coloured materials of the vehicle-selection harbour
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

struct MaterialSpec {
    const char* name;
    float r, g, b;
    float gloss;
};

// The harbour of the vehicle-selection screen: three boats and their surroundings.
const MaterialSpec kMaterials[] = {
    {"hull_red", 0.85f, 0.19f, 0.16f, 0.6f},    {"hull_yellow", 0.98f, 0.75f, 0.12f, 0.6f},
    {"hull_green", 0.20f, 0.66f, 0.30f, 0.6f},  {"cabin_white", 0.95f, 0.95f, 0.92f, 0.4f},
    {"deck_wood", 0.62f, 0.42f, 0.24f, 0.2f},   {"mast_dark", 0.25f, 0.22f, 0.20f, 0.3f},
    {"sea_blue", 0.10f, 0.45f, 0.80f, 0.8f},    {"pier_stone", 0.62f, 0.60f, 0.56f, 0.1f},
    {"sand", 0.93f, 0.84f, 0.60f, 0.1f},        {"window_blue", 0.35f, 0.70f, 0.95f, 0.9f},
};

std::string materialText(const MaterialSpec& m) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\n  \"shader\": \"Standard\",\n  \"floats\": {\"_Glossiness\": %.2f},\n"
                  "  \"colours\": {\"_Color\": [%.3f, %.3f, %.3f, 1]}\n}\n",
                  m.gloss, m.r, m.g, m.b);
    return buf;
}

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
    const fs::path materials = root / "materials" / "screens";
    const fs::path animations = root / "animations" / "ui";
    std::error_code ec;
    for (const fs::path& d : {textures, materials, animations}) {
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
    for (const MaterialSpec& m : kMaterials) {
        if (!tools::writeFileReplacing((materials / (std::string(m.name) + ".mat")).string(), materialText(m))) {
            std::fprintf(stderr, "uigen: cannot write the material %s\n", m.name);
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
