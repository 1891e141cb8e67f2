// The shore map probes the floor under a pond on a 51 x 51 grid over 40 x 40 m. Each texel says
// how close the floor is: red over the wave range (10 m), green over the shore range (3 m); no
// floor at all reads as land. The map goes onto the pond's material, and rebuilds on request
// or on the auto timer.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/Undalia_flowGenerator.h"
#include "water/WaterTypes.h"

namespace water::test {
namespace {

// A pond at height 2 over three strips of floor along x: shallows 1.5 m down (x < -8), a bed
// 12 m down (-4 < x < 4), and nothing at all past x = 8. The pond's own collider lies on the
// water layer, where the probes must not see it.
struct Pond {
    explicit Pond(bool withMesh = true) {
        eng::registerRenderTypes();
        eng::registerPhysicsTypes();
        registerWaterTypes();
        engine = std::make_unique<eng::Engine>();
        engine->addSystem(eng::RenderSystem::createNull(*engine, 64, 48));
        eng::installPhysics(*engine);

        root = engine->createObject("Pond");
        root->transform().setPosition({0, 2, 0});
        surfaceObject = engine->createObject("Undalia_Object", root);
        surfaceObject->setLayer(kWaterLayer);
        renderer = surfaceObject->add<eng::MeshRenderer>();
        if (withMesh) renderer->mesh = eng::MeshPrimitives::plane(40, 40);
        material = std::make_shared<eng::Material>();
        renderer->setSharedMaterial(material);
        surfaceObject->add<eng::BoxCollider>()->setSize({40, 0.1f, 40});

        floor("Shallows", {-14, 2 - 1.5f - 0.5f, 0}, {12, 1, 60});
        floor("Bed", {0, 2 - 12 - 0.5f, 0}, {8, 1, 60});

        shoreline = engine->createObject("Undalia_shorelineObject", root);
        generator = shoreline->add<Undalia_flowGenerator>();
    }

    eng::SceneObject* floor(const char* name, eng::Vec3 centre, eng::Vec3 size) {
        eng::SceneObject* o = engine->createObject(name);
        o->transform().setPosition(centre);
        o->add<eng::BoxCollider>()->setSize(size);
        return o;
    }

    void frames(int n) { for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f); }

    // The texel holding the probe nearest world (x, z): the map runs against world x and z.
    eng::Colour at(float x, float z) const {
        const int res = generator->resolutionScale;
        const float step = 40.0f / static_cast<float>(res);
        const int xP = static_cast<int>(std::lround((x + 20) / step)), yP = static_cast<int>(std::lround((z + 20) / step));
        return generator->shoreMapTex->pixel((res - xP) % res, (res - yP) % res);
    }

    std::unique_ptr<eng::Engine> engine;
    eng::SceneObject* root = nullptr;
    eng::SceneObject* surfaceObject = nullptr;
    eng::SceneObject* shoreline = nullptr;
    eng::MeshRenderer* renderer = nullptr;
    std::shared_ptr<eng::Material> material;
    Undalia_flowGenerator* generator = nullptr;
};

TEST(FlowGeneratorTest, TexelsFollowTheDepthOfTheFloor) {
    Pond pond;
    pond.frames(1);
    ASSERT_TRUE(pond.generator->shoreMapTex);
    EXPECT_EQ(pond.generator->shoreMapTex->width(), 50);
    EXPECT_EQ(pond.generator->shoreMapTex->height(), 50);
    struct Row {
        const char* name;
        float x, z;
        float red, green;
    };
    const Row rows[] = {
        {"ground 1.5 below", -14, 0, 0.85f, 0.5f},
        {"ground 12 below, past both ranges", 0, 4, 0, 0},
        {"no ground within reach", 14, -6, 0, 1},
    };
    const float byte = 1.0f / 255.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const eng::Colour c = pond.at(r.x, r.z);
        EXPECT_NEAR(c.r, r.red, byte);
        EXPECT_NEAR(c.g, r.green, byte);
        EXPECT_EQ(c.b, 0);
        EXPECT_EQ(c.a, 1);
    }
    // The channel values themselves, unrounded, and the ranges at their limits.
    struct Probe {
        bool hit;
        float depth, wave, shore;
        float red, green;
    };
    const Probe probes[] = {
        {true, 1.5f, 10, 3, 0.85f, 0.5f},
        {true, 10.5f, 10, 3, 0, 0},
        {false, 0, 10, 3, 0, 1},
        {true, 0, 10, 3, 1, 1},
        {true, 0.5f, 0, 0, 0, 0},
    };
    for (const Probe& p : probes) {
        const eng::Colour c = Undalia_flowGenerator::texelFor(p.hit, p.depth, p.wave, p.shore);
        EXPECT_NEAR(c.r, p.red, 1e-5f) << p.depth;
        EXPECT_NEAR(c.g, p.green, 1e-5f) << p.depth;
    }
}

TEST(FlowGeneratorTest, TheMapReachesTheMaterialAndFollowsTheFloorOnRequest) {
    Pond pond;
    pond.frames(1);
    EXPECT_FALSE(pond.material->hasTexture("_FlowMap"));  // handed over on the first update
    pond.frames(30);
    EXPECT_EQ(pond.material->getTexture("_FlowMap"), pond.generator->shoreMapTex);
    EXPECT_EQ(pond.generator->shoreMapTex->wrapMode(), eng::WrapMode::Clamp);
    const eng::Vec4 rect = pond.material->getVector("_FlowMapRect");
    EXPECT_NEAR(rect.x, -20, 1e-4f);
    EXPECT_NEAR(rect.y, -20, 1e-4f);
    EXPECT_NEAR(rect.z, 1.0f / 40, 1e-6f);

    // A sandbank raised in the deep part shows after a rebuild asked for, not before.
    pond.floor("Sandbank", {0, 2 - 0.6f - 0.5f, 0}, {2, 1, 2});
    pond.frames(12);
    EXPECT_NEAR(pond.at(0, 0).g, 0, 1e-3f);
    const int before = pond.generator->builds;
    pond.generator->shoreRange = 5000;  // clamped to the longest range before the rebuild
    pond.generator->ReGenerate();
    pond.frames(12);
    EXPECT_EQ(pond.generator->builds, before + 1);
    EXPECT_FLOAT_EQ(pond.generator->shoreRange, Undalia_flowGenerator::kMaxRange);
    EXPECT_NEAR(pond.at(0, 0).r, 0.94f, 1.0f / 255);
    EXPECT_EQ(pond.material->getTexture("_FlowMap"), pond.generator->shoreMapTex);
}

TEST(FlowGeneratorTest, WithoutASurfaceMeshNothingIsBuiltOrApplied) {
    Pond pond(false);
    pond.generator->autoGenerateFPS = 0.05f;
    pond.frames(60);
    EXPECT_FALSE(pond.generator->shoreMapTex);
    EXPECT_EQ(pond.generator->builds, 0);
    EXPECT_FALSE(pond.material->hasTexture("_FlowMap"));
}

TEST(FlowGeneratorTest, TheAutoTimerGathersOneFramePerUpdate) {
    // At 60 fps an update every 0.1 s gathers 1/60 s: 2 s of timer take some 12 s of play.
    Pond pond;
    pond.generator->autoGenerateFPS = 2;
    std::vector<double> at;
    int seen = 0;
    for (int i = 0; i < 60 * 50; ++i) {
        pond.frames(1);
        if (pond.generator->builds != seen) {
            seen = pond.generator->builds;
            at.push_back(pond.engine->time().gameTime());
        }
    }
    ASSERT_GE(at.size(), 4u);  // the start build, then one about every 12 s
    for (std::size_t i = 2; i < at.size(); ++i) {
        EXPECT_GT(at[i] - at[i - 1], 11.8) << i;
        EXPECT_LT(at[i] - at[i - 1], 13.0) << i;
    }
}

}  // namespace
}  // namespace water::test
