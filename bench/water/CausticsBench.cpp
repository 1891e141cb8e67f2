// One grid layout of the caustic pool (25 lights, the default 50 m range) as the camera moves on
// by 20 m, against the bare moves it makes: every light set to a cell once per cell of the grid,
// as the very first layout does. A layout after the first moves only the lights left behind, so
// it should cost no more than the bare moves: the free-cell tests are plain arithmetic.
//
//   water_bench --benchmark_filter=Caustics

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "water/UndaliaModule.h"
#include "water/WaterTypes.h"
#include "water/fx_causticModule.h"
#include "water/fx_causticObject.h"

SEA_BENCH_TARGET("BM_CausticsLayout", "<= 1.0 x BM_CausticsBareMoves");

namespace {

constexpr int kLights = 25;

struct Pool {
    Pool() {
        eng::registerRenderTypes();
        eng::registerPhysicsTypes();
        water::registerWaterTypes();
        engine.addSystem(eng::RenderSystem::createNull(engine, 64, 48));
        eng::installPhysics(engine);
        tracked = engine.createObject("Tracked");
        eng::SceneObject* m = engine.createObject("UNDALIA_Module");
        module = m->add<water::UndaliaModule>();
        module->setTrack = tracked;
        module->setCamera = tracked;
        module->causticObjectNum = kLights;
        eng::SceneObject* holder = engine.createObject("_caustic_effects");
        eng::SceneObject* light = engine.createObject("CausticLight", holder);
        light->add<eng::Light>()->type = eng::LightType::Spot;
        light->add<water::fx_causticObject>();
        light->setActive(false);
        fx = holder->add<water::fx_causticModule>();
        fx->causticObject = light;
        for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);  // the pool and its first layout
        fx->StopUpdates();
    }

    eng::Engine engine;
    eng::SceneObject* tracked = nullptr;
    water::UndaliaModule* module = nullptr;
    water::fx_causticModule* fx = nullptr;
};

Pool& pool() {
    static Pool p;
    return p;
}

void perLight(benchmark::State& state) {
    state.counters["per light"] = benchmark::Counter(kLights, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CausticsLayout(benchmark::State& state) {
    Pool& p = pool();
    float x = 0;
    for (auto _ : state) {
        x = x > 0 ? 0 : 20;
        p.tracked->transform().setPosition({x, 2, 0});
        p.fx->useObject = p.tracked;
        p.fx->SetGridSpace();
        benchmark::DoNotOptimize(p.fx->savedPosition);
    }
    perLight(state);
}

void BM_CausticsBareMoves(benchmark::State& state) {
    Pool& p = pool();
    std::vector<eng::SceneObject*> lights;
    for (const auto& l : p.fx->causticObjects) lights.push_back(l.get());
    const float step = p.fx->step;
    for (auto _ : state) {
        // The first layout's path: every light through every cell of the 7 x 7 grid.
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j)
                for (eng::SceneObject* l : lights) l->transform().setPosition({float(i) * step, -0.4f, float(j) * step});
        benchmark::DoNotOptimize(lights.front()->transform().position());
    }
    perLight(state);
}

BENCHMARK(BM_CausticsBareMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CausticsLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
