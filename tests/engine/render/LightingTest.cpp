// The forward lighting of the standard shader: spot cookies, culling masks, how many lights one
// object takes, the sun that always shines, and fog.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

// Renders small scenes into a 128 by 96 image and checks the colour of single pixels. Each test
// builds its own RenderWorld, skips itself without GL, sets up camera, objects, lights and
// settings, and only then calls frame(). The camera that drew the image also projects a world
// point to the pixel to read, so camera and image must belong together. The expected colours are
// worked out by hand from falloff, angle and fog.
constexpr int kW = 128, kH = 96;

// Black left texel, white right one. Point filtering keeps the border between them sharp, since a
// blend would turn the pixels near the middle grey, and clamping stops the far side from wrapping
// in at the edges.
std::shared_ptr<Texture2D> halfCookie() {
    auto t = std::make_shared<Texture2D>(2, 1, false);
    t->setPixel(0, 0, {0, 0, 0, 1});
    t->setPixel(1, 0, {1, 1, 1, 1});
    t->setFilterMode(FilterMode::Point);
    t->setWrapMode(WrapMode::Clamp);
    return t;
}

TEST(Lighting, SpotCookieShapesThePoolAndTheCullingMaskRemovesIt) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* cam = w.camera({0, 10, 0}, {90, 0, 0});
    MeshRenderer* floor = w.object("Floor", MeshPrimitives::plane(20, 20), w.material("Standard", {1, 1, 1, 1}), {0, 0, 0});
    // The layer matters only for the second frame, where the spot's mask leaves out bit 3.
    floor->object().setLayer(3);
    Light* spot = w.light(LightType::Spot, {0, 4, 0}, {90, 0, 0});  // shining straight down
    // Half of 90 degrees to each side from a height of 4 gives a pool of radius 4: x = 1 lies
    // inside it, x = 8 outside. The point at 8 is sqrt(80) = 8.9 from the lamp, still within the
    // range of 10, so only the cone can make it black.
    spot->spotAngle = 90;
    spot->range = 10;
    spot->cookie = halfCookie();
    Image img = w.frame();
    // At (1, 0, 0): falloff (1 - 17/100)^2 times the cosine 4 / sqrt(17); the cookie's white half.
    const float lit = std::pow(1.0f - 17.0f / 100.0f, 2.0f) * 4.0f / std::sqrt(17.0f);
    // 0.83^2 * 0.970 = 0.668, which gives 170 of 255.
    const int v = static_cast<int>(lit * 255 + 0.5f);
    EXPECT_TRUE(near(rgbAt(img, cam->worldToScreenPoint({1, 0, 0})), {v, v, v}, 3)) << rgbAt(img, cam->worldToScreenPoint({1, 0, 0}));
    // The mirror image of the lit point, with the same distance and angle, so without the cookie
    // it would be 170 as well.
    EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({-1, 0, 0})), (Rgb{0, 0, 0})) << "the cookie's black half";
    EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({8, 0, 0})), (Rgb{0, 0, 0})) << "outside the cone";

    spot->cullingMask = ~(1u << 3);
    img = w.frame();
    EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({1, 0, 0})), (Rgb{0, 0, 0}));
}

TEST(Lighting, PixelLightCountLimitsTheLightsOfOneObject) {
    struct Row {
        int pixelLights;
        int litPools;
    };
    // Thirty small spot pools on one floor: all of them, or only as many as the setting allows.
    for (const Row row : {Row{30, 30}, Row{8, 8}, Row{0, 0}}) {
        // A new world for each row, so the thirty lights of one row do not add to the next.
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        w.rs->settings().pixelLightCount = row.pixelLights;
        Camera* cam = w.camera({0, 10, 0}, {90, 0, 0});
        cam->orthographic = true;
        cam->orthographicSize = 9;
        w.object("Floor", MeshPrimitives::plane(24, 18), w.material("Standard", {1, 1, 1, 1}), {0, 0, 0});
        std::vector<Vec3> spots;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j) {
                // Centres are 3 apart, and a 60 degree cone from height 2 has a radius of 2 *
                // tan(30) = 1.15, so no two pools touch. (-6, 0, -4.5) is 2.12 from its four
                // nearest centres and stays dark.
                const Vec3 p{-7.5f + 3.0f * static_cast<float>(i), 0, -6.0f + 3.0f * static_cast<float>(j)};
                Light* l = w.light(LightType::Spot, p + Vec3(0, 2, 0), {90, 0, 0});
                l->spotAngle = 60;
                l->range = 3;
                spots.push_back(p);
            }
        const Image img = w.frame();
        int lit = 0;
        // A lit centre is 2 below its lamp of range 3: (1 - 4/9)^2 = 0.31, about 79 of 255, well
        // above the threshold of 40.
        for (const Vec3& p : spots) lit += rgbAt(img, cam->worldToScreenPoint(p)).r > 40 ? 1 : 0;
        EXPECT_EQ(lit, row.litPools) << "pixel light count " << row.pixelLights;
        EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({-6, 0, -4.5f})), (Rgb{0, 0, 0})) << "between the pools";
    }
}

TEST(Lighting, ALightWhoseCookieFindsNoSlotShinesNotAtAllRatherThanUncut) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    // Above the six lights used here, so the light limit drops none of them. A dropped light would
    // leave its pool black and hide a cookie that was ignored.
    w.rs->settings().pixelLightCount = 8;
    Camera* cam = w.camera({0, 10, 0}, {90, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 9;
    w.object("Floor", MeshPrimitives::plane(24, 18), w.material("Standard", {1, 1, 1, 1}), {0, 0, 0});
    // Six pools, each through a cookie of its own that lets no light through: more cookies than
    // the shader has slots. None may light the floor, those past the slots included.
    std::vector<Vec3> spots;
    for (int i = 0; i < 6; ++i) {
        auto black = std::make_shared<Texture2D>(1, 1, false);
        black->setPixel(0, 0, {0, 0, 0, 1});
        const Vec3 p{-7.5f + 3.0f * static_cast<float>(i), 0, 0};
        Light* l = w.light(LightType::Spot, p + Vec3(0, 2, 0), {90, 0, 0});
        l->spotAngle = 60;
        l->range = 3;
        l->cookie = black;
        spots.push_back(p);
    }
    const Image img = w.frame();
    for (const Vec3& p : spots) EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint(p)), (Rgb{0, 0, 0})) << p.x;
}

TEST(Lighting, TheBrightestSunShinesWithNoPixelLights) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    w.rs->settings().pixelLightCount = 0;
    Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
    w.object("Box", MeshPrimitives::box(), w.material("Standard", {1, 1, 1, 1}), {0, 0, 0});
    // Made before the brighter one, so taking simply the first directional light would give 64
    // instead of 128.
    Light* dim = w.light(LightType::Directional, {0, 0, 0}, {0, 0, 0}, 0.25f);
    Light* sun = w.light(LightType::Directional, {0, 0, 0}, {0, 0, 0}, 0.5f);
    Light* lamp = w.light(LightType::Point, {0, 0, -2}, {0, 0, 0}, 1.0f);
    lamp->range = 5;
    const Rgb c = rgbAt(w.frame(), cam->worldToScreenPoint({0, 0, -0.5f}));
    // Head on, 0.5 * 255 rounds to 128. With the dim light added it would be 191, and the lamp 1.5
    // in front of the face would push it higher still.
    EXPECT_TRUE(near(c, {128, 128, 128}, 2)) << c << ": only the brighter directional light";
    (void)dim;
    (void)sun;
}

TEST(Lighting, FogBlendsByDistance) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    RenderSettings& s = w.rs->settings();
    // White ambient and no lights give the face full white, so any change in colour comes from the
    // fog.
    s.ambient = {1, 1, 1, 1};
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStart = 0;
    s.fogEnd = 10;
    s.fogColour = {0, 1, 0, 1};
    Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
    w.object("Box", MeshPrimitives::box(), w.material("Standard", {1, 1, 1, 1}), {0, 0, 0});
    // The face is 4.5 m away: 55 % of the surface colour stays.
    const Rgb c = rgbAt(w.frame(), cam->worldToScreenPoint({0, 0, -0.5f}));
    // Red and blue keep 0.55 * 255 = 140; green gets 0.55 from the surface and 0.45 from the fog,
    // which is 255 again.
    EXPECT_TRUE(near(c, {140, 255, 140}, 2)) << c;
}

}  // namespace
}  // namespace eng::test
