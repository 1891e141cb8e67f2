// One frame of N splash emitters near the camera over the play scene's sea, as the boats and
// crates set them: half throw spray into an unclamped system, half lay rings into one clamped to
// the surface, so the frame holds their 30 Hz updates, the emissions and the clamping passes.
// BM_SplashEmitters/0 is the same sea and manager without emitters, the baseline of the run.
//
// Reported per emitter (per_emitter, the frame's time above the baseline divided by N). Target:
// 100 emitters add at most 1 ms to the headless frame.

#include <benchmark/benchmark.h>

#include "bench/water/WaterBenchSea.h"
#include "bench/Targets.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleFX.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/WaterTypes.h"
#include "water/fx_EffectObject.h"

namespace {

using namespace water;

constexpr float kFrame = 1.0f / 60.0f;

struct SplashSea {
    bench::WaterBenchSea base{{0, 8, -25}, {0, 0, 0}};
    eng::Engine* engine = base.engine.get();
    UndaliaModuleFX* manager = nullptr;

    explicit SplashSea(int emitters) {
        eng::SceneObject* m = base.moduleObject;
        engine->createObject("_particle_effects", m);
        eng::SceneObject* templates = engine->createObject("_particle_templates", m);
        templates->setActive(false);
        manager = m->add<UndaliaModuleFX>();
        struct Template { const char* name; int clamp; float life; float gravity; };
        for (const Template& t : {Template{"fx_splash", 0, 0.8f, 0.7f}, Template{"fx_ripples", 1, 2.0f, 0}}) {
            auto* ps = engine->createObject(t.name, templates)->add<eng::ParticleSystem>();
            ps->worldSpace = true;
            ps->playOnAwake = false;
            ps->emissionRate = 0;
            ps->startSpeed = {0, 0};
            ps->startLifetime = {t.life, t.life};
            ps->gravityModifier = t.gravity;
            ps->maxParticles = 4000;
            ps->seed = 3;
            manager->effectsSystems.emplace_back(ps);
            manager->clampIndex.push_back(t.clamp);
        }

        base.addSea();

        // Emitters on a grid within 15 m of the camera's foot, moving as a slow boat does.
        for (int i = 0; i < emitters; ++i) {
            eng::SceneObject* o = engine->createObject("Emitter");
            o->transform().setPosition({-12.0f + 2.5f * static_cast<float>(i % 10), 0, -22.0f + 2.5f * static_cast<float>(i / 10)});
            auto* e = o->add<fx_EffectObject>();
            const bool rings = i % 2 == 1;
            e->systemIndex = rings ? 2 : 1;
            e->ruleIndex = {4, 6};
            e->effectData = {0.5f, -1};
            e->emitSpeed = rings ? 0.12f : 0.05f;
            e->emitNum = rings ? eng::Vec2{1, 1} : eng::Vec2{2, 4};
            e->effectSize = {1, 2};
            e->emitAtWaterLevel = true;
            e->directionMultiplier = rings ? 0 : 3;
            e->speedThreshold = 8;
        }
        // Past the staggered starts, with the systems filled to their steady counts.
        for (int i = 0; i < 240; ++i) step();
    }

    void step() {
        // Every emitter drifts ahead at 3 m/s, so the speed rules pass.
        for (const auto& root : engine->activeScene().roots())
            if (root->name() == "Emitter") {
                eng::Vec3 p = root->transform().position();
                p.z += 3 * kFrame;
                if (p.z > 3) p.z -= 25;
                root->transform().setPosition(p);
            }
        engine->frame(kFrame);
    }

};

SplashSea& sea(int emitters) {
    static std::map<int, std::unique_ptr<SplashSea>> seas;
    std::unique_ptr<SplashSea>& s = seas[emitters];
    if (!s) s = std::make_unique<SplashSea>(emitters);
    return *s;
}

double baselineSeconds = 0;  // per frame, from BM_SplashEmitters/0 of this run

void BM_SplashEmitters(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SplashSea& s = sea(n);
    double spent = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        s.step();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perFrame = spent / static_cast<double>(state.iterations());
    if (n == 0) baselineSeconds = perFrame;
    const eng::ParticleSystem* rings = s.manager->liveSystem(1);
    state.counters["live_particles"] = static_cast<double>((rings ? rings->particleCount() : 0) +
                                                           (s.manager->liveSystem(0) ? s.manager->liveSystem(0)->particleCount() : 0));
    if (n > 0) state.counters["per_emitter_us"] = (perFrame - baselineSeconds) / n * 1e6;
}
BENCHMARK(BM_SplashEmitters)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
SEA_BENCH_TARGET("BM_SplashEmitters/100", "<= BM_SplashEmitters/0 + 1 ms");

}  // namespace
