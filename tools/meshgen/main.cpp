// meshgen: makes the play scene's models, sky boxes and prop textures at build time.
//
//   meshgen <assets-folder>
//
// writes <assets-folder>/meshes/<model>.mesh for every model of Models.cpp,
// <assets-folder>/textures/sky/<sky>_{px,nx,py,ny,pz,nz}.png with <sky>.cubemap, and
// <assets-folder>/textures/props/sea_tile.png. Everything is seeded: every build makes the same
// bytes.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/meshgen/Models.h"
#include "tools/meshgen/Sky.h"
#include "tools/meshgen/Textures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: meshgen <assets folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    const fs::path meshes = root / "meshes", sky = root / "textures" / "sky", props = root / "textures" / "props";
    std::error_code ec;
    for (const auto& d : {meshes, sky, props}) fs::create_directories(d, ec);

    int failed = 0;
    for (const auto& model : meshgen::allModels()) {
        const std::string path = (meshes / (model.name + ".mesh")).string();
        const meshgen::MeshBuilder m = model.make();
        if (m.triangleCount() == 0 || !m.save(path, model.description)) {
            std::fprintf(stderr, "meshgen: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    for (const auto& name : meshgen::skyNames()) {
        if (!meshgen::writeSky(sky.string(), name, 256)) {
            std::fprintf(stderr, "meshgen: cannot write the %s sky in %s\n", name.c_str(), sky.string().c_str());
            ++failed;
        }
    }
    if (!meshgen::writeSeaTile(props.string(), 256)) {
        std::fprintf(stderr, "meshgen: cannot write the sea tile in %s\n", props.string().c_str());
        ++failed;
    }
    return failed ? 1 : 0;
}
