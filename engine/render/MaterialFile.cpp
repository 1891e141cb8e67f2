#include "engine/render/MaterialFile.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"

namespace eng {

using nlohmann::json;

namespace {
bool numbers(const json& j, size_t lo, size_t hi, Vec4& out) {
    if (j.is_number()) {
        if (lo > 1) return false;
        out = Vec4(j.get<float>(), 0, 0, 0);
        return true;
    }
    if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}
}  // namespace

std::shared_ptr<Material> MaterialFile::parse(const std::string& text, const std::string& name, ShaderLibrary& shaders,
                                              const TextureLoader& textures, std::string& error) {
    json j = json::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) {
        error = "material '" + name + "': " + why;
        return nullptr;
    };
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("expected an object");
    if (!j.contains("shader") || !j["shader"].is_string()) return fail("\"shader\" must name a shader");
    for (auto& [key, value] : j.items()) {
        if (key != "shader" && key != "queue" && key != "floats" && key != "colours" && key != "vectors" && key != "textures")
            return fail("unknown key \"" + key + "\"");
        if ((key == "floats" || key == "colours" || key == "vectors" || key == "textures") && !value.is_object())
            return fail("\"" + key + "\" must be an object");
    }
    auto mat = std::make_shared<Material>(shaders.find(j["shader"].get<std::string>()));
    mat->name = std::filesystem::path(name).stem().string();
    if (j.contains("queue")) {
        if (!j["queue"].is_number_integer() || j["queue"].get<int>() < 0 || j["queue"].get<int>() > 5000)
            return fail("\"queue\" must be a whole number 0..5000");
        mat->setRenderQueue(j["queue"].get<int>());
    }
    if (j.contains("floats"))
        for (auto& [k, v] : j["floats"].items()) {
            if (!v.is_number()) return fail("float \"" + k + "\" must be a number");
            mat->setFloat(k, v.get<float>());
        }
    if (j.contains("colours"))
        for (auto& [k, v] : j["colours"].items()) {
            Vec4 c{0, 0, 0, 1};
            if (!numbers(v, 3, 4, c)) return fail("colour \"" + k + "\" must be 3 or 4 numbers");
            mat->setColour(k, {c.x, c.y, c.z, c.w});
        }
    if (j.contains("vectors"))
        for (auto& [k, v] : j["vectors"].items()) {
            Vec4 c{0, 0, 0, 0};
            if (!numbers(v, 1, 4, c)) return fail("vector \"" + k + "\" must be 1 to 4 numbers");
            mat->setVector(k, c);
        }
    if (j.contains("textures"))
        for (auto& [k, v] : j["textures"].items()) {
            std::string path;
            Vec4 scale{1, 1, 0, 0}, offset{0, 0, 0, 0};
            if (v.is_string()) {
                path = v.get<std::string>();
            } else if (v.is_object()) {
                for (auto& [tk, tv] : v.items())
                    if (tk != "path" && tk != "scale" && tk != "offset") return fail("texture \"" + k + "\": unknown key \"" + tk + "\"");
                if (v.contains("path")) {
                    if (!v["path"].is_string()) return fail("texture \"" + k + "\": \"path\" must be text");
                    path = v["path"].get<std::string>();
                }
                if (v.contains("scale") && !numbers(v["scale"], 2, 2, scale)) return fail("texture \"" + k + "\": \"scale\" must be 2 numbers");
                if (v.contains("offset") && !numbers(v["offset"], 2, 2, offset)) return fail("texture \"" + k + "\": \"offset\" must be 2 numbers");
            } else {
                return fail("texture \"" + k + "\" must be a path or an object");
            }
            mat->setTextureScale(k, {scale.x, scale.y});
            mat->setTextureOffset(k, {offset.x, offset.y});
            if (path.empty()) continue;
            std::string terr;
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
