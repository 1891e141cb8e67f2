// Offscreen pictures of the sea (skipped where there is no EGL surfaceless GLES 3): tiers 0, 2 and
// 5 from above and from below, a boat mirrored on tier 2, waves that move, and on tier 2 the far
// sea against the sky and the sun's glitter.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/water/SeaWorld.h"

namespace water::test {

namespace {

const std::string kOut = SEA_BINARY_DIR "/pictures/water";

void dressScene(SeaWorld& sea) {
    auto sky = std::make_shared<eng::Material>(sea.rs->findShader("Skybox/Cubemap"));
    sky->setTexture("_Tex", sea.library->texCube1);
    sea.rs->settings().skybox = sky;
    sea.rs->settings().ambient = {0.35f, 0.4f, 0.45f, 1};
    sea.camera->clearFlags = eng::ClearFlags::Skybox;
    eng::SceneObject* sun = sea.engine->createObject("Sun");
    sun->transform().setEulerAngles({30, 200, 0});
    sun->add<eng::Light>()->intensity = 1.1f;
    UndaliaObject& w = *sea.surface;
    w.waveHeight = 1.2f; w.detailHeight = 0.35f; w.waveScale = 0.8f; w.detailScale = 0.12f;
    w.flowSpeed = 0.25f; w.foamSpeed = 0.35f; w.flow_dir_degrees = 30;
    w.colorSurfHigh = {0.16f, 0.42f, 0.55f, 1}; w.colorSurfLow = {0.02f, 0.09f, 0.15f, 1};
    w.depthColor = {0, 0.08f, 0.15f, 1}; w.specColorH = {1, 0.95f, 0.85f, 1}; w.specColorL = {0.55f, 0.68f, 0.8f, 1};
    w.specScatterWidth = 0.3f; w.specScatterAmt = 0.4f; w.foamAmt = 0.35f; w.hFoamAmt = 0.6f;
    w.hFoamHeight = 0.5f; w.hFoamSpread = 0.4f; w.reflectionOffset = 0.45f; w.surfaceSmooth = 0.8f;
}

eng::SceneObject* boat(SeaWorld& sea) {
    auto red = std::make_shared<eng::Material>(sea.rs->findShader("Standard"));
    red->setColour("_Color", {0.85f, 0.15f, 0.1f, 1});
    eng::SceneObject* b = sea.engine->createObject("Boat");
    b->transform().setPosition({2, 1.6f, -12});
    b->transform().setEulerAngles({0, 30, 0});
    auto* r = b->add<eng::MeshRenderer>();
    r->mesh = eng::MeshPrimitives::box({2.5f, 1.6f, 6});
    r->setSharedMaterial(red);
    return b;
}

double differingShare(const eng::Image& a, const eng::Image& b, int fromRow, int toRow) {
    int differ = 0, total = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < a.width(); ++x, ++total) {
            const eng::Colour p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6.0f / 255.0f) ++differ;
        }
    return total ? double(differ) / total : 0.0;
}

}  // namespace

class WaterPictures : public ::testing::TestWithParam<int> {};

TEST_P(WaterPictures, ReadsAsASeaFromAboveAndBelow) {
    const int tier = GetParam();
    SeaWorld sea(tier, true, 480, 270);
    if (!sea.rs) GTEST_SKIP() << sea.skipReason;
    dressScene(sea);
    if (tier == 2) boat(sea);
    std::filesystem::create_directories(kOut);

    sea.module->currentObjectDepth = -12;  // above: what the camera refresh reports
    sea.frames(20);
    const eng::Image above = sea.rs->readPixels();
    ASSERT_FALSE(above.empty());
    EXPECT_TRUE(above.savePng(kOut + "/tier" + std::to_string(tier) + "_above.png"));
    // Water fills the lower part and is neither the sky nor the error magenta.
    const eng::Colour c = above.pixel(above.width() / 2, above.height() / 5);
    EXPECT_LT(c.r, 0.6f);
    EXPECT_GT(c.b + c.g, c.r);

    // Half a second later the waves have moved.
    for (int i = 0; i < 30; ++i) sea.frame();
    const eng::Image later = sea.rs->readPixels();
    EXPECT_GT(differingShare(above, later, 0, above.height() / 2), 0.2) << "waves move in half a second";

    if (tier == 2) {
        // The boat is mirrored: the reflection plane rendered and the water took its image.
        EXPECT_TRUE(sea.mirror->m_hasRendered);
        EXPECT_EQ(sea.surface->thisRenderMaterial->getFloat("useReflection"), 1.0f);
    }

    eng::Transform& cam = sea.camera->transform();
    cam.setPosition({0, -4, -30});
    cam.setEulerAngles({-25, 0, 0});
    sea.module->currentObjectDepth = 4;  // under water
    sea.frames(12);
    const eng::Image below = sea.rs->readPixels();
    EXPECT_TRUE(below.savePng(kOut + "/tier" + std::to_string(tier) + "_below.png"));
    // The phone tiers update an infinite ocean once only, in its first frame, which saw it from above.
    if (tier != 4 && tier != 5) {
        EXPECT_EQ(sea.surface->thisRenderMaterial->shader(), sea.surface->shaderUnderwater);
    }
    EXPECT_GT(differingShare(above, below, 0, below.height()), 0.3) << "the view from below looks different";
}

INSTANTIATE_TEST_SUITE_P(Tiers, WaterPictures, ::testing::Values(0, 2, 5), ::testing::PrintToStringParamName());

// The dressed sea on the reflecting tier from one camera pose, after it has settled; empty
// when this machine has no offscreen GL (the reason in skip).
eng::Image reflectingSeaFrom(const eng::Vec3& position, const eng::Vec3& euler, float depth, std::string& skip) {
    SeaWorld sea(2, true, 320, 180);
    if (!sea.rs) {
        skip = sea.skipReason;
        return {};
    }
    dressScene(sea);
    sea.camera->transform().setPosition(position);
    sea.camera->transform().setEulerAngles(euler);
    sea.module->currentObjectDepth = depth;
    sea.frames(20);
    return sea.rs->readPixels();
}

TEST(WaterHorizonTest, TheFarSeaMeetsTheSkyWithoutADarkBand) {
    // Looking level over the sea on the reflecting tier: the water a few rows under the horizon
    // is far and grazing, so it mirrors the hazy sky there; the thick water behind it must not
    // darken that reflection into a hard dark line against the sky.
    std::string skip;
    const eng::Image img = reflectingSeaFrom({0, 3, -40}, {0, 0, 0}, -3, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_FALSE(img.empty());
    auto rowLight = [&](int y) {
        double sum = 0;
        for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x) {
            const eng::Colour c = img.pixel(x, y);
            sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
        }
        return sum / (img.width() / 2);
    };
    const int horizon = img.height() / 2;
    const double sky = rowLight(horizon + 4), farSea = rowLight(horizon - 4);
    EXPECT_GT(farSea, 0.7 * sky) << "sky " << sky << ", sea under the horizon " << farSea;
}

TEST(WaterGlintTest, TheSunsGlintSparklesWithoutWhitePatches) {
    // The camera looks down towards a sun 30 degrees up, so its glitter lies in the lower half
    // of the picture: a path of sparkles, where pixels clipped to white stay a sprinkle (patches
    // clipped whole cover several times as many).
    std::string skip;
    const eng::Image img = reflectingSeaFrom({0, 4, -40}, {20, 20, 0}, -4, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_FALSE(img.empty());
    std::filesystem::create_directories(kOut);
    EXPECT_TRUE(img.savePng(kOut + "/tier2_glint.png"));
    int white = 0, bright = 0, total = 0;
    for (int y = 0; y < img.height() / 2; ++y)
        for (int x = 0; x < img.width(); ++x, ++total) {
            const eng::Colour c = img.pixel(x, y);
            const float least = std::min({c.r, c.g, c.b});
            if (least > 0.97f) ++white;
            if (least > 0.6f) ++bright;
        }
    EXPECT_GT(bright, 0) << "the sun glitters on the water";
    EXPECT_LT(double(white) / total, 0.025) << white << " white pixels of " << total;
}

TEST(SeaPrefabTest, ThePlaySceneFragmentLoadsAndRuns) {
    SeaWorld scratch;  // registers the types and gives an engine with a renderer and physics
    eng::Engine& e = *scratch.engine;
    ASSERT_TRUE(e.loadSceneFileNow("scenes/prefabs/sea.json", "Sea"));
    eng::SceneObject* cam = e.createObject("Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 10, -30});
    cam->add<eng::Camera>();
    for (int i = 0; i < 10; ++i) e.frame(1.0f / 60.0f);
    eng::SceneObject* mainMesh = e.find("Undalia_Object");
    ASSERT_NE(mainMesh, nullptr);
    EXPECT_EQ(mainMesh->layer(), kWaterLayer);
    ASSERT_NE(mainMesh->get<eng::MeshCollider>(), nullptr);
    EXPECT_TRUE(mainMesh->get<eng::MeshCollider>()->mesh());
    auto* surface = e.find("UNDALIA_Surface_Ocean")->get<UndaliaObject>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->hasStarted);
    EXPECT_EQ(surface->moduleSplashObject, e.find("UNDALIA_Module")->get<UndaliaModule>());
    ASSERT_TRUE(surface->thisRenderMaterial);
    EXPECT_TRUE(surface->thisRenderMaterial->hasTexture("_Surface1") || surface->texturesWereSet == false);
}

}  // namespace water::test
