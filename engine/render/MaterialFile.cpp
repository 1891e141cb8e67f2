/*
 * Turns JSON text into a Material. load reads the text and hands it to parse, which checks the
 * top-level keys, then builds the material on the named shader and copies in the queue, floats,
 * colours, vectors and textures in that order. The first malformed value ends the parse with null
 * and a message in error, and the half-filled material is dropped. Images come through the
 * caller's TextureLoader, and one that fails costs a log line, not the material.
 */
#include "engine/render/MaterialFile.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"

namespace eng {

using nlohmann::json;
using J = JsonDocument;

namespace {
// Components that are not given keep what the caller put in out, so its starting value acts as the
// default. A bare number passes only where one component is enough: 3 for a vector becomes (3, 0,
// 0, 0), while a colour or a scale refuses it.
bool numbers(const json& j, size_t lo, size_t hi, Vec4& out) {
    if (j.is_number()) {
        float v = 0;
        if (lo > 1 || !J::number(&j, v)) return false;
        out = Vec4(v, 0, 0, 0);
        return true;
    }
    if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
    // Filled as a copy, so a bad element halfway through leaves out as it was.
    Vec4 r = out;
    for (size_t i = 0; i < j.size(); ++i)
        if (!J::number(&j[i], r[static_cast<int>(i)])) return false;
    out = r;
    return true;
}
}  // namespace

std::shared_ptr<Material> MaterialFile::parse(const std::string& text, const std::string& name, ShaderLibrary& shaders,
                                              const TextureLoader& textures, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "material '" + name + "': " + why;
        return nullptr;
    };
    json j;
    std::string why;
    if (!J::parse(text, j, why)) return fail(why);
    if (!j.is_object()) return fail("expected an object");
    std::string shader;
    if (!J::text(J::member(j, "shader"), shader)) return fail("\"shader\" must name a shader");
    // A misspelt group is reported here instead of being silently ignored, and the loops below can
    // count on the four groups being objects.
    for (auto& [key, value] : j.items()) {
        if (key != "shader" && key != "queue" && key != "floats" && key != "colours" && key != "vectors" && key != "textures")
            return fail("unknown key \"" + key + "\"");
        if ((key == "floats" || key == "colours" || key == "vectors" || key == "textures") && !value.is_object())
            return fail("\"" + key + "\" must be an object");
    }
    auto mat = std::make_shared<Material>(shaders.find(shader));
    // "materials/sand.mat" names the material "sand"; messages keep the full name.
    mat->name = std::filesystem::path(name).stem().string();
    // Without this key the material's queue stays -1 and follows the shader's.
    if (const json* q = J::member(j, "queue")) {
        int queue = 0;
        if (!J::whole(q, 0, 5000, queue)) return fail("\"queue\" must be a whole number 0..5000");
        mat->setRenderQueue(queue);
    }
    if (const json* floats = J::member(j, "floats"))
        for (auto& [k, v] : floats->items()) {
            float f = 0;
            if (!J::number(&v, f)) return fail("float \"" + k + "\" must be a number");
            mat->setFloat(k, f);
        }
    if (const json* colours = J::member(j, "colours"))
        for (auto& [k, v] : colours->items()) {
            // Alpha starts at 1, so [1, 0.5, 0.2] gives the opaque (1, 0.5, 0.2, 1).
            Vec4 c{0, 0, 0, 1};
            if (!numbers(v, 3, 4, c)) return fail("colour \"" + k + "\" must be 3 or 4 numbers");
            mat->setColour(k, {c.x, c.y, c.z, c.w});
        }
    if (const json* vectors = J::member(j, "vectors"))
        for (auto& [k, v] : vectors->items()) {
            Vec4 c{0, 0, 0, 0};
            if (!numbers(v, 1, 4, c)) return fail("vector \"" + k + "\" must be 1 to 4 numbers");
            mat->setVector(k, c);
        }
    if (const json* texList = J::member(j, "textures"))
        for (auto& [k, v] : texList->items()) {
            std::string path;
            Vec4 scale{1, 1, 0, 0}, offset{0, 0, 0, 0};
            if (v.is_string()) {
                J::text(&v, path);
            } else if (v.is_object()) {
                for (auto& [tk, tv] : v.items())
                    if (tk != "path" && tk != "scale" && tk != "offset") return fail("texture \"" + k + "\": unknown key \"" + tk + "\"");
                if (const json* p = J::member(v, "path"); p && !J::text(p, path))
                    return fail("texture \"" + k + "\": \"path\" must be text");
                if (const json* s = J::member(v, "scale"); s && !numbers(*s, 2, 2, scale))
                    return fail("texture \"" + k + "\": \"scale\" must be 2 numbers");
                if (const json* o = J::member(v, "offset"); o && !numbers(*o, 2, 2, offset))
                    return fail("texture \"" + k + "\": \"offset\" must be 2 numbers");
            } else {
                return fail("texture \"" + k + "\" must be a path or an object");
            }
            // Stored before the path is looked at, so an entry without a path, or whose image
            // fails to load, still has its scale and offset when a texture is set later.
            mat->setTextureScale(k, {scale.x, scale.y});
            mat->setTextureOffset(k, {offset.x, offset.y});
            if (path.empty()) continue;
            std::string terr;
            // Calling an empty std::function throws, so without a loader the texture is left unset
            // and the log line shows the path.
            auto tex = textures ? textures(path, terr) : nullptr;
            if (tex) mat->setTexture(k, tex);
            else logWarning("material '" + name + "': texture \"" + k + "\" left unset: " + (terr.empty() ? path : terr));
        }
    return mat;
}

std::shared_ptr<Material> MaterialFile::load(const std::string& path, ShaderLibrary& shaders, const TextureLoader& textures,
                                             std::string& error) {
    std::string text;
    if (!WholeFile::read(path, text)) {
        error = "material '" + path + "' cannot be read";
        return nullptr;
    }
    return parse(text, path, shaders, textures, error);
}

}  // namespace eng
