// One rebuild of a harbour's shore map (the default 51 x 51 probes under a 40 x 40 m pond over a
// sloping, rippled sea bed with a few rocks) against the same 2601 rays cast through the engine
// on their own, with the same mask, over the same floor. The rebuild should stay within 1.3 x
// the bare rays: all it adds is the texel arithmetic and one upload of a 50 x 50 map.
//
//   water_bench --benchmark_filter=FlowMap

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/Undalia_flowGenerator.h"
#include "water/WaterTypes.h"

namespace {

struct Harbour {
    Harbour() {
        eng::registerRenderTypes();
        eng::registerPhysicsTypes();
        water::registerWaterTypes();
        engine.addSystem(eng::RenderSystem::createNull(engine, 64, 48));
        eng::installPhysics(engine);

        // The bed: 60 x 60 quads over 60 m, shelving from 14 m deep up to a beach past the pond.
        constexpr int kQuads = 60;
        auto bed = std::make_shared<eng::PhysicsMesh>();
        for (int j = 0; j <= kQuads; ++j)
            for (int i = 0; i <= kQuads; ++i) {
                const float x = -30.0f + float(i), z = -30.0f + float(j);
                const float y = -14.0f + 0.5f * (x + 30.0f) * 0.5f + 0.4f * std::sin(z * 0.7f) * std::cos(x * 0.3f);
                bed->positions.push_back({x, y, z});
            }
        for (int j = 0; j < kQuads; ++j)
            for (int i = 0; i < kQuads; ++i) {
                std::uint32_t a = std::uint32_t(j * (kQuads + 1) + i), b = a + 1, c = a + kQuads + 1, d = c + 1;
                bed->indices.insert(bed->indices.end(), {a, c, b, b, c, d});
            }
        engine.createObject("Sea bed")->add<eng::MeshCollider>()->setMesh(bed);
        for (int i = 0; i < 6; ++i) {
            eng::SceneObject* rock = engine.createObject("Rock" + std::to_string(i));
            rock->transform().setPosition({-15.0f + 6.0f * float(i), -3.0f, 5.0f * float(i % 3) - 5.0f});
            rock->add<eng::BoxCollider>()->setSize({3, 4, 3});
        }

        pond = engine.createObject("Pond");
        eng::SceneObject* surface = engine.createObject("Undalia_Object", pond);
        surface->setLayer(water::kWaterLayer);
        surface->add<eng::MeshRenderer>()->mesh = eng::MeshPrimitives::plane(40, 40);
        surface->add<eng::BoxCollider>()->setSize({40, 0.1f, 40});
        generator = engine.createObject("Undalia_shorelineObject", pond)->add<water::Undalia_flowGenerator>();
        generator->generateOnStart = false;
        engine.frame(1.0f / 60.0f);
        engine.frame(1.0f / 60.0f);
    }

    eng::Engine engine;
    eng::SceneObject* pond = nullptr;
    water::Undalia_flowGenerator* generator = nullptr;
};

Harbour& harbour() {
    static Harbour h;
    return h;
}

void BM_FlowMapBuild(benchmark::State& state) {
    Harbour& h = harbour();
    for (auto _ : state) {
        h.generator->Generate2();
        benchmark::DoNotOptimize(h.generator->shoreMapTex->pixels().data());
    }
    const int n = h.generator->resolutionScale + 1;
    state.counters["probes"] = double(n * n);
}

void BM_FlowMapBareRays(benchmark::State& state) {
    Harbour& h = harbour();
    eng::PhysicsWorld& world = eng::PhysicsWorld::of(h.engine);
    const int res = h.generator->resolutionScale;
    const float step = 40.0f / float(res);
    const eng::LayerMask mask = h.generator->detectLayers;
    eng::RayHit hit;
    for (auto _ : state) {
        float sum = 0;
        for (int x = 0; x <= res; ++x)
            for (int z = 0; z <= res; ++z)
                if (world.raycast({-20.0f + float(x) * step, 0, -20.0f + float(z) * step}, {0, -1, 0}, 1000, hit, mask))
                    sum += hit.distance;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["probes"] = double((res + 1) * (res + 1));
}

BENCHMARK(BM_FlowMapBareRays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlowMapBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
