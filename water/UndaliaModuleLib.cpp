/*
 * Marks the water's data textures as raw values at creation and loads the preset texts from
 * presetRepository on the first request, keeping them in memory for later calls.
 */
#include "water/UndaliaModuleLib.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/WholeFile.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace water {

void UndaliaModuleLib::onCreate() {
    // Heights, flow and wave bands are data: the shaders and the wave height query read their raw
    // values and do their own colour-space conversion.
    for (const auto& t : {texDisplace, texHeight1, texHeight2, texWave})
        if (t) t->setSrgb(false);
}

const std::vector<PresetResource>& UndaliaModuleLib::presetResources() {
    if (presetsRead_) return presets_;
    // Set before the loop, so the files are tried once only: a text that failed to load is not
    // tried again, and paths added to presetRepository later are not picked up.
    presetsRead_ = true;
    for (const std::string& path : presetRepository) {
        const std::string full = engine().assets().resolve(path);
        std::string text;
        if (!eng::WholeFile::read(full, text)) {
            eng::logWarning("UNDALIA: preset text '" + path + "' cannot be read; it is left out");
            continue;
        }
        // The name is the path without its folder and last extension, so "presets/calm.sea.txt"
        // becomes "calm.sea"; two paths with the same stem both stay in the list, in repository
        // order.
        presets_.push_back({std::filesystem::path(path).stem().string(), std::move(text)});
    }
    return presets_;
}

void UndaliaModuleLib::describe(eng::TypeBuilder<UndaliaModuleLib>& type) {
    type.field("texDisplace", &UndaliaModuleLib::texDisplace)
        .field("texHeight1", &UndaliaModuleLib::texHeight1)
        .field("texHeight2", &UndaliaModuleLib::texHeight2)
        .field("texFoam", &UndaliaModuleLib::texFoam)
        .field("texRampWave", &UndaliaModuleLib::texRampWave)
        .field("texRampDepth", &UndaliaModuleLib::texRampDepth)
        .field("texRampBlur", &UndaliaModuleLib::texRampBlur)
        .field("texRampFoam", &UndaliaModuleLib::texRampFoam)
        .field("texWave", &UndaliaModuleLib::texWave)
        .field("texCube1", &UndaliaModuleLib::texCube1)
        .field("presetRepository", &UndaliaModuleLib::presetRepository);
}

}  // namespace water
