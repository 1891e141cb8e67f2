// Offscreen pictures of the water's effects on the reflecting tier (skipped where there is no EGL
// surfaceless GLES 3): the view under the surface, the droplets on the lens just after coming up,
// and caustics on a shallow floor. Each picture is also checked for what it must show.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/water/underwater/UnderwaterWorld.h"
#include "water/fx_causticModule.h"

namespace water::test {
namespace {

const std::string kOut = SEA_BINARY_DIR "/pictures/water";

const char* const kHarbourFloor = R"({"objects": [
    {"name": "WaterEffects", "prefab": "scenes/prefabs/water_effects.json"},
    {"name": "Shallows", "prefab": "scenes/prefabs/shallows.json"},
    {"name": "Caustics", "prefab": "scenes/prefabs/caustics.json"}]})";

struct Pictures {
    UnderwaterWorld sea{kHarbourFloor, 2, true};
    Pictures() {
        if (!sea.rs) return;
        auto sky = std::make_shared<eng::Material>(sea.rs->findShader("Skybox/Cubemap"));
        sky->setTexture("_Tex", sea.library->texCube1);
        sea.rs->settings().skybox = sky;
        sea.rs->settings().ambient = {0.35f, 0.4f, 0.45f, 1};
        sea.camera->clearFlags = eng::ClearFlags::Skybox;
        eng::SceneObject* sun = sea.engine->createObject("Sun");
        sun->transform().setEulerAngles({50, -30, 0});
        sun->add<eng::Light>()->intensity = 1.1f;
        UndaliaObject& w = *sea.surface;
        w.waveHeight = 0.6f; w.detailHeight = 0.2f; w.waveScale = 0.8f; w.detailScale = 0.12f;
        w.flowSpeed = 0.25f; w.foamSpeed = 0.35f; w.flow_dir_degrees = 30;
        w.colorSurfHigh = {0.2f, 0.72f, 0.8f, 1}; w.colorSurfLow = {0.04f, 0.3f, 0.55f, 1};
        w.depthColor = {0.02f, 0.26f, 0.5f, 1};
        w.underwaterColor = {0.1f, 0.42f, 0.5f, 1};
        auto red = std::make_shared<eng::Material>(sea.rs->findShader("Standard"));
        red->setColour("_Color", {0.85f, 0.15f, 0.1f, 1});
        eng::SceneObject* hull = sea.engine->createObject("Hull");
        hull->transform().setPosition({3, 0.2f, 4});
        hull->transform().setEulerAngles({0, 30, 0});
        auto* r = hull->add<eng::MeshRenderer>();
        r->mesh = eng::MeshPrimitives::box({2.5f, 1.2f, 6});
        r->setSharedMaterial(red);
        std::filesystem::create_directories(kOut);
    }
    void pose(const eng::Vec3& at, const eng::Vec3& euler) {
        sea.camera->transform().setPosition(at);
        sea.camera->transform().setEulerAngles(euler);
    }
};

double distanceTo(const eng::Image& img, const eng::Colour& c) {
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const eng::Colour p = img.pixel(x, y);
            sum += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b);
        }
    return sum / (img.width() * img.height());
}

double differingShare(const eng::Image& a, const eng::Image& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const eng::Colour p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f) ++differ;
        }
    return double(differ) / (a.width() * a.height());
}

TEST(UnderwaterPictures, UnderTheSurfaceTheViewIsTintedAndFogged) {
    Pictures p;
    if (!p.sea.rs) GTEST_SKIP() << p.sea.skipReason;
    p.pose({0, 3, -16}, {10, 0, 0});
    p.sea.seconds(1);
    p.pose({0, -1.4f, -16}, {-6, 0, 0});
    p.sea.seconds(1.5f);
    ASSERT_TRUE(p.sea.refractRenderer()->enabled());
    const eng::Image under = p.sea.rs->readPixels();
    EXPECT_TRUE(under.savePng(kOut + "/underwater_view.png"));
    // The same view without the underwater plane: the plane's water colour is what makes it.
    p.sea.module->enableUnderwaterFX = false;
    p.sea.seconds(0.2f);
    ASSERT_FALSE(p.sea.refractRenderer()->enabled());
    const eng::Image bare = p.sea.rs->readPixels();
    const eng::Colour water = p.sea.surface->underwaterColor;
    EXPECT_LT(distanceTo(under, water), distanceTo(bare, water) * 0.8) << "tinted towards the water's colour";
}

TEST(UnderwaterPictures, JustAfterSurfacingDropletsRunDownTheLens) {
    Pictures p;
    if (!p.sea.rs) GTEST_SKIP() << p.sea.skipReason;
    p.pose({0, 3, -16}, {12, 0, 0});
    p.sea.seconds(1);
    p.pose({0, -1.4f, -16}, {0, 0, 0});
    p.sea.seconds(0.5f);
    p.pose({0, 2.2f, -16}, {12, 0, 0});
    p.sea.seconds(0.25f);
    ASSERT_GT(p.sea.particles("effect_dropletsParticle")->particleCount(), 0u);
    const eng::Image wet = p.sea.rs->readPixels();
    EXPECT_TRUE(wet.savePng(kOut + "/droplets_on_the_lens.png"));
    // The same view a frame later without the drops (the wash over the whole lens stays): they
    // cover part of it and let it show through.
    p.sea.named("effect_dropletsParticle")->get<eng::ParticleRenderer>()->setEnabled(false);
    p.sea.frame();
    const eng::Image dry = p.sea.rs->readPixels();
    const double share = differingShare(wet, dry);
    EXPECT_GT(share, 0.02) << "drops show on the lens";
    EXPECT_LT(share, 0.7) << "the view shows through them";
}

TEST(UnderwaterPictures, CausticsPlayOnTheShallowFloor) {
    Pictures p;
    if (!p.sea.rs) GTEST_SKIP() << p.sea.skipReason;
    p.sea.module->enableUnderwaterFX = false;  // the floor as the lights leave it
    p.pose({0, -0.9f, -12}, {38, 0, 0});
    p.sea.seconds(1.5f);
    const eng::Image lit = p.sea.rs->readPixels();
    EXPECT_TRUE(lit.savePng(kOut + "/caustics_on_a_shallow_floor.png"));
    fx_causticModule* fx = p.sea.named("_caustic_effects")->get<fx_causticModule>();
    fx->enableCaustics = false;
    p.sea.seconds(0.3f);
    const eng::Image plain = p.sea.rs->readPixels();
    // The lower half is floor: with caustics it is brighter, and unevenly so (the cookie's
    // network of light), not a plain wash.
    double sum = 0, sum2 = 0;
    int n = 0;
    auto lum = [](const eng::Colour& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
    for (int y = 0; y < lit.height() / 2; ++y)
        for (int x = 0; x < lit.width(); ++x, ++n) {
            const double d = lum(lit.pixel(x, y)) - lum(plain.pixel(x, y));
            sum += d;
            sum2 += d * d;
        }
    const double mean = sum / n, spread = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    EXPECT_GT(mean, 0.04) << "the lights brighten the floor";
    EXPECT_GT(spread, 0.3 * mean) << "in a pattern";

    // And the view a diver has, water and all.
    fx->enableCaustics = true;
    p.sea.module->enableUnderwaterFX = true;
    p.sea.seconds(0.6f);
    EXPECT_TRUE(p.sea.rs->readPixels().savePng(kOut + "/caustics_seen_under_water.png"));
}

}  // namespace
}  // namespace water::test
