// Scene files that use the renderer's components and assets: fields set by name, meshes,
// materials, textures with their settings, cube maps and render targets loaded by path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/CubeMap.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/JsonVariants.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Gives every test its own folder of small asset files, built in SetUp and deleted in TearDown.
// The RenderWorld is a local of the test body, so it is destroyed before TearDown removes the
// files it loaded from.
class SceneAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this file side by side.
        root_ = fs::path(SEA_BINARY_DIR) /
                ("scene_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "textures");
        // White except for a black texel at (0, 0). The single odd corner lets a test tell whether
        // the image was flipped or mirrored on its way to the screen.
        Image checker(2, 2, {1, 1, 1, 1});
        checker.setPixel(0, 0, {0, 0, 0, 1});
        checker.savePng((root_ / "textures/checker.png").string());
        // Texture settings live in a side file named after the image plus ".json". "readable" is
        // left out here, so the scene test sees its default.
        write("textures/checker.png.json", R"({"wrap": "clamp", "filter": "point", "mipmaps": false, "srgb": false})");
        // Six pixels in a row make a strip of six 1 x 1 cube faces, all of one colour.
        Image(6, 1, {0, 0.5f, 1, 1}).savePng((root_ / "textures/sky.png").string());
        // The strip is named relative to the cube map's own folder, while the materials below name
        // their textures from the data folder.
        write("textures/sky.cubemap", R"({"strip": "sky.png"})");
        write("targets/mirror.target", R"({"width": 64, "height": 32, "depth": 16})");
        write("materials/red.mat", R"({"shader": "Unlit/Texture", "colours": {"_Color": [1, 0, 0, 1]},
                                       "textures": {"_MainTex": "textures/checker.png"}})");
        write("materials/sky.mat", R"({"shader": "Skybox/Cubemap", "textures": {"_Tex": "textures/sky.cubemap"}})");
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight away.
        std::ofstream(root_ / rel) << text;
    }
    EngineConfig config() {
        EngineConfig cfg;
        cfg.dataFolder = root_.string();
        cfg.extraDataFolders = {SEA_SOURCE_DIR "/assets"};  // the shaders
        return cfg;
    }
    fs::path root_;
};

// The main camera sits at z = -5 looking at a box at the origin. It has a Skybox component but
// clears to solid blue, so a corner pixel shows which of the two was obeyed. The mirror camera
// gives "enabled" twice with opposite values, beside the type and among the fields.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [
    {"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": 1, "background": [0, 0, 1, 1],
                                  "cullingMask": -1, "depth": 2}},
    {"type": "Skybox", "fields": {"material": {"asset": "materials/sky.mat"}}}]},
  {"name": "Mirror Camera", "components": [
    {"type": "Camera", "enabled": true, "fields": {"enabled": false, "targetTexture": {"asset": "targets/mirror.target"},
                                                   "cullingMask": 7}}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [
    {"type": "Light", "fields": {"type": 0, "intensity": 1.5, "colour": [1, 0.9, 0.8, 1], "cullingMask": -1}}]},
  {"name": "Box", "layer": 2, "components": [
    {"type": "MeshRenderer", "fields": {"mesh": {"asset": "primitives/box.mesh"}, "material": {"asset": "materials/red.mat"}}}]}
]})";

TEST_F(SceneAssets, SceneFileSetsComponentsAndLoadsTheirAssets) {
    // This test reads back rendered pixels, so it is skipped where no GL context is available. The
    // other two tests pass false here and run without that check.
    RenderWorld w(true, 64, 48, config());
    SKIP_WITHOUT_GL(w);
    fs::create_directories(root_ / "scenes");
    write("scenes/Test.json", kScene);
    ASSERT_TRUE(w.engine->loadSceneFileNow("scenes/Test.json"));
    Camera* cam = Camera::main(*w.engine);
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->clearFlags, ClearFlags::SolidColour);
    // The file says -1, which has to arrive as an unsigned mask with all 32 bits set.
    EXPECT_EQ(cam->cullingMask, 0xffffffffu);
    auto* sky = cam->object().get<Skybox>();
    ASSERT_TRUE(sky && sky->material);
    auto cube = std::dynamic_pointer_cast<CubeMap>(sky->material->getTexture("_Tex"));
    ASSERT_TRUE(cube);
    // The green of 0.5 is stored as a byte: 0.5 * 255 = 127.5, rounded to 128, and so reads back
    // as 128 / 255.
    EXPECT_EQ(cube->face(CubeFace::PositiveZ).pixel(0, 0), Colour(0, 128 / 255.0f, 1, 1));

    Camera* mirror = w.engine->find("Mirror Camera")->get<Camera>();
    ASSERT_TRUE(mirror);
    // The value among the fields wins over the "enabled": true written beside the component's
    // type.
    EXPECT_FALSE(mirror->enabled());
    ASSERT_TRUE(mirror->targetTexture);
    EXPECT_EQ(mirror->targetTexture->width(), 64);
    EXPECT_EQ(mirror->targetTexture->depthBits(), 16);
    EXPECT_EQ(mirror->cullingMask, 7u);

    Light* sun = w.engine->find("Sun")->get<Light>();
    ASSERT_TRUE(sun);
    EXPECT_FLOAT_EQ(sun->intensity, 1.5f);

    MeshRenderer* box = w.engine->find("Box")->get<MeshRenderer>();
    ASSERT_TRUE(box && box->mesh);
    // Six faces with four corners each: corners are not shared between faces, as each face needs
    // its own normals and texture coordinates.
    EXPECT_EQ(box->mesh->vertexCount(), 24u);
    EXPECT_EQ(box->layer(), 2);
    // The material hands out its texture as the base type, so the cast also checks that the .png
    // was loaded as a Texture2D.
    auto tex = std::dynamic_pointer_cast<Texture2D>(box->sharedMaterial()->getTexture("_MainTex"));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->wrapMode(), WrapMode::Clamp);
    EXPECT_EQ(tex->filterMode(), FilterMode::Point);
    EXPECT_FALSE(tex->mipmaps());
    EXPECT_TRUE(tex->readable());
    EXPECT_EQ(tex->pixel(0, 0), Colour(0, 0, 0, 1)) << "bottom-left stays bottom-left";
    // The same file as a plain texture and as a 2D texture is one object.
    EXPECT_EQ(w.engine->assets().load<Texture>("textures/checker.png").get(), static_cast<Texture*>(tex.get()));

    const Image img = w.frame();
    // The box's near face shows the checker tinted red: black bottom-left quarter, red top-right.
    EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({-0.25f, -0.25f, -0.5f})), (Rgb{0, 0, 0}));
    // On a box of side 1 this point is at 0.25 + 0.5 = 0.75 in both directions, inside the white
    // texel (1, 1). White times the red _Color gives pure red, and point filtering keeps the black
    // texel from bleeding in.
    EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({0.25f, 0.25f, -0.5f})), (Rgb{255, 0, 0}));
    // At a distance of 4.5 and a field of view of 50 degrees the near face spans only about 11 of
    // the 48 rows, so this corner is pure background. The sky's colour would have green in it.
    EXPECT_EQ(rgbAt(img, 1, 1), (Rgb{0, 0, 255}));
    EXPECT_TRUE(box->isVisible());
}

// Each row is a file with one kind of mistake, and the load must both return null and say what was
// wrong.
TEST_F(SceneAssets, BadAssetsAreRefusedWithTheirReason) {
    RenderWorld w(false, 64, 48, config());
    write("textures/broken.png", "not a png");
    // The image written for this side file is valid, so only the unknown wrap name can cause the
    // refusal.
    write("textures/odd.png.json", R"({"wrap": "sometimes"})");
    Image(2, 2).savePng((root_ / "textures/odd.png").string());
    write("meshes/bad.mesh", "sea-mesh 1\nv 1 2\n");
    // Only the width is outside 1..8192; a height of 1 is the lowest allowed.
    write("targets/huge.target", R"({"width": 100000, "height": 1})");
    write("textures/bad.cubemap", R"({"faces": ["a.png"]})");
    struct Row {
        const char* path;
        // Each row wraps its own call because the asset type is a template argument and differs
        // between rows.
        std::function<bool(std::string&)> load;
        const char* reason;
    };
    AssetLibrary& a = w.engine->assets();
    const Row rows[] = {
        {"textures/broken.png", [&](std::string& e) { return a.load<Texture2D>("textures/broken.png", &e) != nullptr; }, "broken.png"},
        {"textures/odd.png", [&](std::string& e) { return a.load<Texture2D>("textures/odd.png", &e) != nullptr; }, "bad setting \"wrap\""},
        {"meshes/bad.mesh", [&](std::string& e) { return a.load<Mesh>("meshes/bad.mesh", &e) != nullptr; }, "line 2"},
        {"targets/huge.target", [&](std::string& e) { return a.load<RenderTarget>("targets/huge.target", &e) != nullptr; }, "1..8192"},
        {"textures/bad.cubemap", [&](std::string& e) { return a.load<Texture>("textures/bad.cubemap", &e) != nullptr; }, "six images"},
        {"materials/none.mat", [&](std::string& e) { return a.load<Material>("materials/none.mat", &e) != nullptr; }, "cannot be read"},
    };
    for (const Row& r : rows) {
        // A fresh string for each row, so a reason left by an earlier row cannot satisfy the
        // check.
        std::string err;
        EXPECT_FALSE(r.load(err)) << r.path;
        EXPECT_NE(err.find(r.reason), std::string::npos) << r.path << ": " << err;
    }
}

// Feeds altered versions of a valid file to each loader. A variant may be accepted or refused, but
// it must not throw, and the error text must agree with the result.
TEST_F(SceneAssets, SideFilesNeverThrowOnAnyTypeInAnyPosition) {
    RenderWorld w(false, 64, 48, config());
    AssetLibrary& a = w.engine->assets();
    // One file format: a valid text to derive variants from, a function that picks the path for
    // variant n and prepares what else it needs, and a function that loads it as the right asset
    // type.
    struct Kind {
        const char* valid;
        std::function<std::string(int)> write;  // writes variant n's files, returns the asset to load
        std::function<bool(const std::string&, std::string&)> load;
    };
    // Each variant has its own name: a loaded asset is cached by its path.
    const Kind kinds[] = {
        {R"({"wrap": "clamp", "filter": "point", "mipmaps": false, "srgb": false, "readable": true})",
         [&](int n) {
             const std::string rel = "textures/v" + std::to_string(n) + ".png";
             // For textures the variant is the settings file, so a good image has to exist beside
             // it. The other kinds only return a name.
             fs::copy_file(root_ / "textures/checker.png", root_ / rel, fs::copy_options::overwrite_existing);
             return rel;
         },
         [&](const std::string& rel, std::string& e) { return a.load<Texture2D>(rel, &e) != nullptr; }},
        {R"({"faces": ["checker.png", "checker.png", "checker.png", "checker.png", "checker.png", "checker.png"]})",
         [&](int n) { return "textures/v" + std::to_string(n) + ".cubemap"; },
         [&](const std::string& rel, std::string& e) { return a.load<Texture>(rel, &e) != nullptr; }},
        {R"({"strip": "sky.png"})", [&](int n) { return "textures/s" + std::to_string(n) + ".cubemap"; },
         [&](const std::string& rel, std::string& e) { return a.load<Texture>(rel, &e) != nullptr; }},
        {R"({"width": 64, "height": 32, "depth": 16, "depthTexture": true})",
         [&](int n) { return "targets/v" + std::to_string(n) + ".target"; },
         [&](const std::string& rel, std::string& e) { return a.load<RenderTarget>(rel, &e) != nullptr; }},
        {R"({"shader": "Unlit/Texture", "queue": 2000, "floats": {"_F": 1}, "colours": {"_Color": [1, 0, 0, 1]},
             "vectors": {"_V": [1, 2]}, "textures": {"_MainTex": "textures/checker.png",
             "_Other": {"path": "textures/checker.png", "scale": [1, 1], "offset": [0, 0]}}})",
         [&](int n) { return "materials/v" + std::to_string(n) + ".mat"; },
         [&](const std::string& rel, std::string& e) { return a.load<Material>(rel, &e) != nullptr; }},
    };
    // Counts on across all kinds, so no two variants share a number and no load is answered from
    // the cache.
    int n = 0;
    for (const Kind& k : kinds) {
        std::vector<JsonVariant> variants = jsonVariants(k.valid);
        // The untouched text goes first and must load. Without it a loader that refused everything
        // would pass.
        variants.insert(variants.begin(), JsonVariant{"as written", k.valid});
        for (const auto& v : variants) {
            const std::string rel = k.write(++n);
            // A path ending in .png means the text belongs in its side file: "textures/v1.png"
            // gets "textures/v1.png.json", while a .target or .mat path receives the text itself.
            // The size test keeps size() - 4 from wrapping around.
            const bool sideFile = rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".png") == 0;
            write(sideFile ? rel + ".json" : rel, v.text);
            std::string err;
            // Stays false if the load throws, so the checks below still have a defined value.
            bool ok = false;
            EXPECT_NO_THROW(ok = k.load(rel, err)) << rel << ": " << v.where;
            // Holds both ways: success leaves the error empty, and a refusal has to give a reason.
            EXPECT_EQ(ok, err.empty()) << rel << ": " << v.where << ": " << err;
            if (v.where == "as written") {
                EXPECT_TRUE(ok) << rel << ": " << err;
            }
        }
    }
}

}  // namespace
}  // namespace eng::test
