/*
 * Turns a shader name into a shader, building the water's own from source on first use, and tells
 * whether a variant covers what is behind it. A prefixed name is read from its file once per
 * engine, guarded by a mark in the asset library, and added to the renderer's library. The
 * renderer's own lookup then gives the result, for names without the prefix too.
 */
#include "water/WaterShaders.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/PropertyName.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace water {

namespace {
// Marks, in an engine's asset library, the names already read into its renderer.
struct LoadedMark {};
constexpr std::string_view kPrefix = "Undalia2/";
}  // namespace

std::shared_ptr<eng::Shader> WaterShaders::find(eng::Engine& engine, std::string_view name) {
    eng::RenderSystem* rs = eng::RenderSystem::of(engine);
    if (!rs) return nullptr;
    if (name.substr(0, kPrefix.size()) == kPrefix) {
        const std::string key = "water-shader:" + std::string(name);
        std::string ignored;
        if (!engine.assets().load<LoadedMark>(key, &ignored)) {
            // The mark goes in before the read, so a file that is absent or does not build is
            // tried once, not at every lookup.
            engine.assets().put<LoadedMark>(key, std::make_shared<LoadedMark>());
            const std::string rel = "shaders/water/" + std::string(name.substr(kPrefix.size())) + ".glsl";
            const std::string full = engine.assets().resolve(rel);
            if (std::optional<std::string> text = eng::Files::readText(full)) {
                std::string error;
                if (auto shader = rs->shaders().fromSource(std::string(name), *text, &error))
                    rs->shaders().add(shader);
                else
                    eng::logError("UNDALIA: shader '" + std::string(name) + "' (" + rel + "): " + error);
            }
        }
    }
    return rs->findShader(name);
}

bool WaterShaders::hidesWhatLiesBelow(const eng::Shader& shader, float overallTransparency) {
    static const int kOpaqueFrom = eng::PropertyName::id("_OpaqueFrom");
    const eng::ShaderDefault* d = shader.defaultFor(kOpaqueFrom);
    // The limit is inclusive: with a default of 0.9, a transparency of 0.9 counts as covering.
    return d && !d->isTexture && overallTransparency >= d->value.x;
}

}  // namespace water
