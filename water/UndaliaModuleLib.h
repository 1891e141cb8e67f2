#pragma once
// The water library beside the module on "UNDALIA_Module": the default textures a surface puts on
// its material while it has no textures of its own, the four shader slots the surface fills with
// the shaders it chose for the tier, and the shipped preset texts.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class CubeMap;
class Shader;
class Texture2D;
}  // namespace eng

namespace water {

// One shipped preset text: its name (the file name without folder and extension) and its lines.
struct PresetResource {
    std::string name;
    std::string text;
};

class UndaliaModuleLib : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<UndaliaModuleLib>& type);

    // ---- Default textures (designer fields, assets) ------------------------------------------
    std::shared_ptr<eng::Texture2D> texDisplace;  // large wave heights, tileable, data (not sRGB)
    std::shared_ptr<eng::Texture2D> texHeight1;  // deep and detail wave heights, tileable, data
    std::shared_ptr<eng::Texture2D> texHeight2;  // flow heights, tileable, data
    std::shared_ptr<eng::Texture2D> texFoam;  // foam pattern, tileable
    std::shared_ptr<eng::Texture2D> texRampWave;  // colour along the wave height, 0..1 left to right
    std::shared_ptr<eng::Texture2D> texRampDepth;  // absorption along the water depth
    std::shared_ptr<eng::Texture2D> texRampBlur;  // refraction blur along the depth
    std::shared_ptr<eng::Texture2D> texRampFoam;  // foam coverage along the crest height
    std::shared_ptr<eng::Texture2D> texWave;  // shore wave-break bands, tileable, data
    std::shared_ptr<eng::CubeMap> texCube1;  // sky for reflections on tiers without render textures

    // ---- Shader slots (filled by the surface) ------------------------------------------------
    std::shared_ptr<eng::Shader> shader1;  // surface above water
    std::shared_ptr<eng::Shader> shader2;  // surface seen from below
    std::shared_ptr<eng::Shader> shader3;  // underwater effect plane
    std::shared_ptr<eng::Shader> shader4;  // far (horizon) mesh

    // ---- Shipped presets ---------------------------------------------------------------------
    std::vector<std::string> presetRepository;  // text files under the data folder, one preset file each

    void onCreate() override;

    // The texts of presetRepository, read once; an unreadable file logs one line and is left out.
    const std::vector<PresetResource>& presetResources();

private:
    bool presetsRead_ = false;
    std::vector<PresetResource> presets_;
};

}  // namespace water
