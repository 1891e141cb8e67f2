/*
 * Turns asset files into meshes, textures, cube maps, render targets, shaders and materials by
 * registering a loader for each type with the engine's asset library. A loader gets a full path
 * and returns the asset, or null with a message in error. Materials ask the library for Texture,
 * whose loader picks the concrete kind by extension and goes back through the library so that
 * copies are shared. The shader and material loaders hold a pointer into the render system, so
 * uninstall() must replace them before it dies.
 */
#include "engine/render/RenderAssets.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/WholeFile.h"
#include "engine/render/CubeMap.h"
#include "engine/render/GridMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;
using J = JsonDocument;

namespace {

// Reads, parses and checks that the root is an object, in that order, so callers can look up
// members straight away. Each failure puts the path in the message.
bool readJson(const std::string& path, json& out, std::string& error) {
    std::string text;
    if (!WholeFile::read(path, text)) {
        error = "'" + path + "' cannot be read";
        return false;
    }
    std::string why;
    if (!J::parse(text, out, why)) {
        error = "'" + path + "': " + why;
        return false;
    }
    if (!out.is_object()) {
        error = "'" + path + "' is not a JSON object";
        return false;
    }
    return true;
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for most negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isImage(const std::string& path) {
    const std::string ext = lower(fs::path(path).extension().string());
    return ext == ".png";
}

std::shared_ptr<Texture2D> loadTexture2D(const std::string& full, std::string& error) {
    if (!isImage(full)) {
        error = "'" + full + "' is not a PNG image (.png)";
        return nullptr;
    }
    // Settings beside the image; absent means the defaults.
    bool mipmaps = true, srgb = true, readable = true;
    WrapMode wrap = WrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    // The settings file keeps the image's extension, so wall.png is paired with wall.png.json. The
    // error_code overload reports trouble as absent instead of throwing.
    if (std::error_code ec; fs::exists(full + ".json", ec)) {
        json j;
        if (!readJson(full + ".json", j, error)) return nullptr;
        // An unknown key, a wrong type or an unlisted word fails the whole texture, so a misspelt
        // setting is noticed rather than quietly ignored.
        for (auto& [k, v] : j.items()) {
            if (k == "mipmaps" && v.is_boolean()) mipmaps = v.get<bool>();
            else if (k == "srgb" && v.is_boolean()) srgb = v.get<bool>();
            else if (k == "readable" && v.is_boolean()) readable = v.get<bool>();
            else if (k == "wrap" && v.is_string() && (v == "repeat" || v == "clamp" || v == "mirror"))
                wrap = v == "repeat" ? WrapMode::Repeat : v == "clamp" ? WrapMode::Clamp : WrapMode::Mirror;
            else if (k == "filter" && v.is_string() && (v == "point" || v == "bilinear" || v == "trilinear"))
                filter = v == "point" ? FilterMode::Point : v == "bilinear" ? FilterMode::Bilinear : FilterMode::Trilinear;
            else {
                error = "'" + full + ".json': bad setting \"" + k + "\"";
                return nullptr;
            }
        }
    }
    auto img = Image::load(full, &error);
    if (!img) return nullptr;
    auto t = Texture2D::fromImage(*img, mipmaps);
    t->name = fs::path(full).stem().string();
    t->setWrapMode(wrap);
    t->setFilterMode(filter);
    t->setSrgb(srgb);
    t->apply(readable);
    return t;
}

// Three inputs end here: an image taken as a strip, or JSON naming a strip or six faces.
std::shared_ptr<CubeMap> loadCube(const std::string& full, std::string& error) {
    std::shared_ptr<CubeMap> cube;
    if (isImage(full)) {
        auto img = Image::load(full, &error);
        if (!img) return nullptr;
        cube = CubeMap::fromStrip(*img, &error);
    } else {
        json j;
        if (!readJson(full, j, error)) return nullptr;
        const fs::path dir = fs::path(full).parent_path();
        std::string strip;
        const json* facesList = J::member(j, "faces");
        // A strip wins when the file gives both.
        if (J::text(J::member(j, "strip"), strip)) {
            auto img = Image::load((dir / strip).string(), &error);
            if (!img) return nullptr;
            cube = CubeMap::fromStrip(*img, &error);
        } else if (facesList && facesList->is_array() && facesList->size() == 6) {
            std::array<Image, 6> faces;
            // Faces keep the order of the list; the first that fails to load ends the whole cube.
            for (size_t i = 0; i < 6; ++i) {
                std::string face;
                if (!J::text(&(*facesList)[i], face)) {
                    error = "'" + full + "': faces must be six image paths";
                    return nullptr;
                }
                auto img = Image::load((dir / face).string(), &error);
                if (!img) return nullptr;
                faces[i] = std::move(*img);
            }
            cube = CubeMap::fromFaces(faces, &error);
        } else {
            error = "'" + full + "' needs \"faces\" (six images) or \"strip\"";
            return nullptr;
        }
    }
    // Only a failed strip or face conversion reaches the else branch; image and JSON errors have
    // returned already with their own message.
    if (cube) cube->name = fs::path(full).stem().string();
    else error = "'" + full + "': " + error;
    return cube;
}

std::shared_ptr<RenderTarget> loadTarget(const std::string& full, std::string& error) {
    json j;
    if (!readJson(full, j, error)) return nullptr;
    int w = 0, h = 0, depth = 24;
    if (!J::whole(J::member(j, "width"), 1, 8192, w) || !J::whole(J::member(j, "height"), 1, 8192, h)) {
        error = "'" + full + "': width and height must be 1..8192";
        return nullptr;
    }
    // Depth may be left out and then stays 24 bits; a value outside 0..32 is an error, not
    // clamped.
    if (const json* d = J::member(j, "depth"); d && !J::whole(d, 0, 32, depth)) {
        error = "'" + full + "': depth must be 0..32 bits";
        return nullptr;
    }
    bool depthTex = false;
    J::boolean(J::member(j, "depthTexture"), depthTex);
    auto t = std::make_shared<RenderTarget>(w, h, depth, depthTex);
    t->name = fs::path(full).stem().string();
    return t;
}

// The data-relative path of a full one, so that every loader shares one cached copy.
std::string relativeToData(Engine& engine, const std::string& full) {
    // Both sides are normalised first, without touching the disk, so with root "data" the path
    // "data/a/../sky.png" gives "sky.png".
    const fs::path p = fs::path(full).lexically_normal();
    const fs::path rel = p.lexically_relative(fs::path(engine.assets().root()).lexically_normal());
    // A first step of ".." means the file lies outside this folder.
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    for (const auto& extra : engine.config().extraDataFolders) {
        const fs::path r = p.lexically_relative(fs::path(extra).lexically_normal());
        if (!r.empty() && *r.begin() != "..") return r.generic_string();
    }
    // In none of the folders: the caller then loads the file directly, outside the shared cache.
    return {};
}

}  // namespace

// The mesh, texture and render target loaders capture nothing of the renderer, which is why
// uninstall() leaves them in place.
void RenderAssets::install(Engine& engine, RenderSystem& renderer) {
    AssetLibrary& assets = engine.assets();
    assets.setLoader<Mesh>([](const std::string& full, std::string& error) {
        // A ".grid" describes a flat grid that is made here rather than stored vertex by vertex.
        if (lower(fs::path(full).extension().string()) == ".grid") return GridMesh::load(full, error);
        return MeshFile::load(full, error);
    });
    assets.setLoader<Texture2D>(&loadTexture2D);
    assets.setLoader<CubeMap>(&loadCube);
    assets.setLoader<RenderTarget>(&loadTarget);
    Engine* e = &engine;
    // An extension that is neither .cubemap nor .target is tried as a plain image.
    assets.setLoader<Texture>([e](const std::string& full, std::string& error) -> std::shared_ptr<Texture> {
        const std::string ext = lower(fs::path(full).extension().string());
        const std::string rel = relativeToData(*e, full);
        if (ext == ".cubemap") return rel.empty() ? loadCube(full, error) : e->assets().load<CubeMap>(rel, &error);
        if (ext == ".target") return rel.empty() ? loadTarget(full, error) : e->assets().load<RenderTarget>(rel, &error);
        return rel.empty() ? loadTexture2D(full, error) : e->assets().load<Texture2D>(rel, &error);
    });
    ShaderLibrary* shaders = &renderer.shaders();
    assets.setLoader<Shader>([shaders](const std::string& full, std::string& error) { return shaders->loadFile(full, error); });
    assets.setLoader<Material>([shaders, e](const std::string& full, std::string& error) {
        // Textures are fetched through load<Texture>, so a material can name a cube map or render
        // target as well as an image.
        return MaterialFile::load(full, *shaders,
                                  [e](const std::string& path, std::string& err) { return e->assets().load<Texture>(path, &err); },
                                  error);
    });
    // Ready-made meshes under fixed names. The plane is 10 m by 10 m in 10 by 10 quads, so each
    // quad is 1 m wide.
    assets.put<Mesh>("primitives/plane.mesh", MeshPrimitives::plane(10, 10, 10, 10));
    assets.put<Mesh>("primitives/box.mesh", MeshPrimitives::box());
    assets.put<Mesh>("primitives/sphere.mesh", MeshPrimitives::sphere());
    assets.put<Mesh>("primitives/cylinder.mesh", MeshPrimitives::cylinder());
    assets.put<Mesh>("primitives/capsule.mesh", MeshPrimitives::capsule());
}

void RenderAssets::uninstall(Engine& engine) {
    auto refuse = [](const std::string& full, std::string& error) {
        error = "'" + full + "' needs a renderer, and the engine has none";
    };
    // Replacing the loaders drops the captured shader library pointer, and a later request fails
    // with a message instead of reaching a destroyed renderer.
    engine.assets().setLoader<Shader>([refuse](const std::string& full, std::string& error) -> std::shared_ptr<Shader> {
        refuse(full, error);
        return nullptr;
    });
    engine.assets().setLoader<Material>([refuse](const std::string& full, std::string& error) -> std::shared_ptr<Material> {
        refuse(full, error);
        return nullptr;
    });
}

}  // namespace eng
