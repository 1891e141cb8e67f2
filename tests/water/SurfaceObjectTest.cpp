/*
 * Checks how a surface object prepares itself: its rounding helper, its fixed heading, its choice
 * of shaders, and the links it finds in the scene. Set-up happens in the first frame, so most
 * tests build a sea, step once and read the fields, the library and the renderer's globals.
 * Starting proper comes later, after a short delay, and takes the camera's levels from the module.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "tests/water/SeaWorld.h"

namespace water::test {

// Rounding works on thousandths, with ties going to the even neighbour: 0.0005 is 0.5 thousandths
// and gives 0, 0.0015 is 1.5 and gives 2, and 0.0025 is 2.5 and gives 2 again. Rounding halves
// away from zero would fail the first and fourth rows.
TEST(UndaliaObjectTest, FloatRoundKeepsThreeDecimalsWithHalvesToEven) {
    UndaliaObject o;
    struct Row { float in, out; };
    const Row rows[] = {{0.0005f, 0.0f},     {0.0015f, 0.002f},  {-0.0025f, -0.002f}, {0.0025f, 0.002f},
                        {0.0143f, 0.014f},   {1.0f, 1.0f},       {-180.0f, -180.0f},  {2.2506f, 2.251f},
                        {0.00049f, 0.0f},    {-0.0006f, -0.001f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(o.floatRound(r.in), r.out) << r.in;
        // The call also leaves its result in these two fields, so each call overwrites what the
        // last one left there.
        EXPECT_FLOAT_EQ(o.retFloat, r.out);
        EXPECT_FLOAT_EQ(o.outValue, r.out) << "the result passes through LinearVal";
    }
}

TEST(UndaliaObjectTest, AnInfiniteOceanFacesTheOceanYawWhateverItWasGiven) {
    SeaWorld sea;
    eng::SceneObject* o = sea.engine->createObject("Another ocean");
    o->transform().setEulerAngles({20, 45, 10});
    // The heading is set while the component is being added: no frame runs before the angles are
    // read.
    o->add<UndaliaObject>();
    const eng::Vec3 e = o->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, kOceanYaw, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST(UndaliaObjectTest, TierTableChoosesTheFourShadersAndFillsTheLibrary) {
    struct Row { int tier; const char *surface, *scale, *under, *fx; };
    // Tiers 1 and 3 share the far shader of tiers 0 and 2, and the phone tiers 4 and 5 use one
    // shader for both near and far.
    const Row rows[] = {
        {0, "Undalia2/water_basic", "Undalia2/waterscale_basic", "Undalia2/water_under_basic", "Undalia2/effect_refractPlane_basic"},
        {1, "Undalia2/water_basic_dx11", "Undalia2/waterscale_basic", "Undalia2/water_under_basic_dx11", "Undalia2/effect_refractPlane_basic"},
        {2, "Undalia2/water_pro", "Undalia2/waterscale_pro", "Undalia2/water_under_pro", "Undalia2/effect_refractPlane"},
        {3, "Undalia2/water_pro_dx11", "Undalia2/waterscale_pro", "Undalia2/water_under_pro_dx11", "Undalia2/effect_refractPlane_dx11"},
        {4, "Undalia2/water_ios", "Undalia2/water_ios", "Undalia2/water_under_ios", "Undalia2/effect_refractPlane_basic"},
        {5, "Undalia2/water_android", "Undalia2/water_android", "Undalia2/water_under_android", "Undalia2/effect_refractPlane_basic"},
    };
    SeaWorld sea;
    sea.frame();
    UndaliaObject& w = *sea.surface;
    for (const Row& r : rows) {
        w.chooseShaders(r.tier);
        // An ASSERT, because the lines below dereference all four.
        ASSERT_TRUE(w.shaderSurface && w.shaderSurfaceScale && w.shaderUnderwater && w.shaderUnderwaterFX);
        EXPECT_EQ(w.shaderSurface->name(), r.surface) << r.tier;
        EXPECT_EQ(w.shaderSurfaceScale->name(), r.scale) << r.tier;
        EXPECT_EQ(w.shaderUnderwater->name(), r.under) << r.tier;
        EXPECT_EQ(w.shaderUnderwaterFX->name(), r.fx) << r.tier;
        EXPECT_FALSE(w.shaderSurface->isError()) << r.surface << " has a source";
        // The library's numbering is surface, underwater, effect, far, which is not the column
        // order of the table.
        EXPECT_EQ(sea.library->shader1, w.shaderSurface);
        EXPECT_EQ(sea.library->shader2, w.shaderUnderwater);
        EXPECT_EQ(sea.library->shader3, w.shaderUnderwaterFX);
        EXPECT_EQ(sea.library->shader4, w.shaderSurfaceScale);
    }
    // Still the shader of tier 5, left by the last row.
    const auto before = w.shaderSurface;
    w.chooseShaders(6);
    EXPECT_EQ(w.shaderSurface, before) << "an unknown tier changes nothing";
}

TEST(UndaliaObjectTest, SetUpFindsChildrenModuleAndSetsTheGlobals) {
    SeaWorld sea;
    sea.frame();
    UndaliaObject& w = *sea.surface;
    EXPECT_EQ(w.thisUndaliaObject, sea.main);
    EXPECT_EQ(w.undaliaScaleObject, sea.far);
    EXPECT_EQ(w.reflectionObject, sea.reflection);
    // Only checked for being there, since SeaWorld keeps no pointer to the shoreline child.
    EXPECT_NE(w.shorelineObject, nullptr);
    EXPECT_EQ(w.moduleSplashObject, sea.module);
    EXPECT_EQ(w.baseDir, "Resources/");
    EXPECT_EQ(sea.rs->globals().getFloat("_UndaliaIsLinear"), 0.0f);
    EXPECT_EQ(sea.rs->globals().getFloat("_isMac"), 0.0f);
    auto* collider = sea.main->get<eng::MeshCollider>();
    ASSERT_TRUE(collider->mesh());
    // One uv for each vertex is what lets a ray hit on the collider be turned into a surface uv.
    EXPECT_EQ(collider->mesh()->uvs.size(), collider->mesh()->positions.size()) << "hits report the surface uv";
}

TEST(UndaliaObjectTest, StartsAfterATenthOfASecondAndCopiesTheCameraLevels) {
    SeaWorld sea;
    sea.frame();
    EXPECT_FALSE(sea.surface->hasStarted);
    // Set after the first frame but before the start, which is when the surface should pick them
    // up.
    sea.module->currentObjectDepth = 0.7f;
    sea.module->currentSurfaceLevel = 1.5f;
    // With the first one this makes 9 frames, or 0.15 s, past the delay of 0.1 s; one frame alone
    // is 0.017 s.
    for (int i = 0; i < 8; ++i) sea.frame();
    EXPECT_TRUE(sea.surface->hasStarted);
    EXPECT_FLOAT_EQ(sea.surface->currentWaterLevel, 0.7f);
    EXPECT_FLOAT_EQ(sea.surface->currentSurfaceLevel, 1.5f);
}

TEST(UndaliaObjectTest, MissingModuleIsLoggedOnce) {
    SeaWorld sea;
    // Renamed before the first frame, when set-up looks the module up by name. The component
    // itself lives on, so sea.module stays valid.
    sea.engine->find("UNDALIA_Module")->setName("Somewhere else");
    eng::LogCapture log;
    sea.frame();
    EXPECT_EQ(log.count("UNDALIA: Warning... UNDALIA_Module game object cannot be found!"), 1);
    sea.frames(3);  // and the update copes without it
}

}  // namespace water::test
