#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "tests/water/SeaWorld.h"

namespace water::test {

TEST(UndaliaModuleTest, AngleConversionTurnsRoundOneCompassCircle) {
    UndaliaModule m;
    struct Row { float degrees; eng::Vec2 expected; };
    // 0 is +z; a positive turn swings +z towards +x, so 90 is +x.
    const Row rows[] = {{0, {0, 1}}, {90, {1, 0}}, {180, {0, -1}}, {270, {-1, 0}}, {360, {0, 1}}, {45, {0.7071f, 0.7071f}}};
    for (const Row& r : rows) {
        const eng::Vec2 v = m.UndaliaConvertAngleToDegrees(r.degrees);
        EXPECT_NEAR(v.x, r.expected.x, 1e-4f) << r.degrees;
        EXPECT_NEAR(v.y, r.expected.y, 1e-4f) << r.degrees;
        EXPECT_EQ(m.flow_dir, v) << "the result stays in flow_dir";
    }
    // Both halves turn the same way: every a and a + 180 are opposite unit vectors.
    for (float a = 0; a <= 180; a += 7.5f) {
        const eng::Vec2 p = m.UndaliaConvertAngleToVector(a), q = m.UndaliaConvertAngleToVector(a + 180);
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-4f) << a;
        EXPECT_NEAR(p.x, -q.x, 1e-4f) << a;
        EXPECT_NEAR(p.y, -q.y, 1e-4f) << a;
    }
}

TEST(UndaliaModuleTest, EmptyCameraFallsBackToTheMainCameraAndTrackFollowsIt) {
    SeaWorld sea;
    sea.frame();
    EXPECT_EQ(sea.module->setCamera, &sea.camera->object());
    EXPECT_EQ(sea.module->setTrack, sea.module->setCamera);
    EXPECT_EQ(sea.module->undaliaVersionNumber, "2.0.05");
    EXPECT_EQ(sea.module->undaliaModuleLibrary, sea.library);
}

TEST(UndaliaModuleTest, UpkeepKeepsTheWaterLayerApartAndAsksForDepth) {
    SeaWorld sea;
    sea.frame(0.05f);  // long enough for a physics step
    auto& physics = eng::PhysicsWorld::of(*sea.engine);
    for (int layer = 0; layer < 20; ++layer) EXPECT_TRUE(physics.layerCollisionIgnored(kWaterLayer, layer)) << layer;
    EXPECT_FALSE(physics.layerCollisionIgnored(kWaterLayer, 20));
    EXPECT_EQ(sea.module->setCameraComponent, sea.camera);
    EXPECT_EQ(sea.camera->depthTextureMode, eng::DepthTextureMode::Depth);
    EXPECT_EQ(sea.rs->globals().getFloat("_isForward"), 1.0f);
}

TEST(UndaliaModuleTest, EffectShadersFollowTheTierAndAnUnknownTierKeepsThem) {
    SeaWorld sea(2);
    sea.frame(0.05f);
    EXPECT_EQ(sea.module->shaderUnderwaterFX, sea.module->shader_effectPlanePro);
    sea.module->platformTierIndex = 9;
    sea.frame(0.05f);
    EXPECT_EQ(sea.module->shaderUnderwaterFX, sea.module->shader_effectPlanePro);
    sea.module->platformTierIndex = 5;
    sea.frame(0.05f);
    EXPECT_EQ(sea.module->shaderUnderwaterFX, sea.module->shader_effectPlaneBasic);
    EXPECT_EQ(sea.module->debrisShaderFX, sea.module->shader_particle);
}

// The ripple rings are found by name when they appear, keep their own material, and are let go
// when they leave; rings the scene names itself are kept.
TEST(UndaliaModuleTest, RippleRingsAreFoundWhenTheyComeAndLetGoWhenTheyGo) {
    SeaWorld sea(2);
    sea.frame(0.05f);
    EXPECT_EQ(sea.module->ringsSystem, nullptr);
    sea.frame(0.05f);  // nothing came: nothing to find

    auto rings = [&] {
        eng::SceneObject* o = sea.engine->createObject("fx_ripples(Clone)");
        auto* r = o->add<eng::MeshRenderer>();
        r->setSharedMaterial(std::make_shared<eng::Material>());
        return r;
    };
    eng::MeshRenderer* first = rings();
    sea.frame(0.05f);
    ASSERT_EQ(sea.module->ringsSystem, first);
    EXPECT_EQ(first->sharedMaterial()->shader(), nullptr) << "the rings keep their own material, not the lens droplets'";

    sea.engine->destroy(first->object());
    sea.frame(0.05f);  // gone at the end of this frame
    sea.frame(0.05f);
    EXPECT_EQ(sea.module->ringsSystem, nullptr);
    eng::MeshRenderer* second = rings();
    sea.frame(0.05f);
    EXPECT_EQ(sea.module->ringsSystem, second);

    auto* chosen = sea.engine->createObject("Rings")->add<eng::MeshRenderer>();
    sea.module->ringsSystem = chosen;
    sea.engine->createObject("Splash");
    sea.frame(0.05f);
    EXPECT_EQ(sea.module->ringsSystem, chosen);
}

}  // namespace water::test
