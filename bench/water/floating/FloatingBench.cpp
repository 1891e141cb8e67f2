// The wave height query against its own ray cast, one buoyancy update, and a preset blend step
// against the same step done by looking every value up in the preset lines (re-parsing them).
//
// The height query and its ray run in a sea with 10 crates and in one with 1,000 (static
// colliders on another layer than the water's): a query must not pay for what else is in the
// world. BM_FloatingBodies/N is N floating crates, each held by four buoyancy points, run frame
// by frame: the cost of a body must not grow with the number of bodies.
//
// Targets, each read off one run: BM_HeightQuery/N at most 1.2 × BM_HeightQueryBareRay/N for
// N = 10 and 1,000; BM_BuoyancyPoint at most 1.5 µs; BM_PresetTransitionStep at least 10 × faster
// than BM_PresetTransitionNaive; per_body of BM_FloatingBodies/1000 at most 1.5 × that of
// BM_FloatingBodies/10.

#include <benchmark/benchmark.h>

#include "bench/ShippedAssets.h"
#include "bench/water/WaterBenchSea.h"
#include "bench/Targets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "water/PresetFile.h"
#include "water/PresetLine.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/WaterTypes.h"
#include "water/fx_buoyancy.h"

namespace {

using namespace water;

// The play scene's sea: its ocean mesh with a mesh collider on the water layer, the default
// height texture, a camera above it; the null renderer.
struct Sea {
    bench::WaterBenchSea base{{0, 20, -40}, {25, 0, 0}};
    eng::Engine* engine = base.engine.get();
    UndaliaModule* module = base.module;
    UndaliaObject* surface = nullptr;
    eng::SceneObject* water = nullptr;

    // crates: static boxes over the sea on the default layer, which the water's rays skip.
    explicit Sea(int crates = 0) {
        base.addSea();
        water = base.water;
        surface = base.surface;
        surface->typeIndex = 1;
        surface->waveScale = 0.8f;
        surface->detailScale = 0.12f;
        water->transform().setEulerAngles({0, 0, 0});  // a new surface turns as an infinite ocean does
        for (int i = 0; i < crates; ++i) {
            eng::SceneObject* crate = engine->createObject("Crate");
            crate->transform().setPosition(
                {-19.0f + 38.0f * static_cast<float>(i % 32) / 31.0f, 3.0f, -19.0f + 38.0f * static_cast<float>(i / 32 % 32) / 31.0f});
            crate->add<eng::BoxCollider>()->setSize(eng::Vec3(0.5f));
        }
        for (int i = 0; i < 30; ++i) engine->frame(1.0f / 60.0f);
    }

    // Queries as floating bodies make them: the four corners of a 2 m hull one after another,
    // the hulls scattered over the 40 m mesh in no order that a cache could use.
    std::vector<eng::Vec3> points(int n) const {
        std::vector<eng::Vec3> out;
        const int hulls = n / 4;
        for (int h = 0; h < hulls; ++h) {
            const float cx = -17.0f + 34.0f * static_cast<float>((h * 37) % hulls) / static_cast<float>(hulls);
            const float cz = -17.0f + 34.0f * static_cast<float>((h * 91) % hulls) / static_cast<float>(hulls);
            for (const auto& [dx, dz] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}})
                out.push_back({cx + dx, -0.3f, cz + dz});
        }
        return out;
    }
};

Sea& sea(int crates = 0) {
    static std::map<int, std::unique_ptr<Sea>> seas;
    std::unique_ptr<Sea>& s = seas[crates];
    if (!s) s = std::make_unique<Sea>(crates);
    return *s;
}

void BM_HeightQueryBareRay(benchmark::State& state) {
    Sea& s = sea(static_cast<int>(state.range(0)));
    const auto pts = s.points(1024);
    eng::PhysicsWorld& physics = eng::PhysicsWorld::of(*s.engine);
    eng::RayHit hit;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const eng::Vec3& p = pts[i++ & 1023];
        hits += physics.raycast({p.x, p.y + 5000.0f, p.z}, {0, -1, 0}, 10000.0f, hit, kWaterLayerMask);
        benchmark::DoNotOptimize(hit);
    }
    if (hits != i) state.SkipWithError("a ray missed the sea");
}
BENCHMARK(BM_HeightQueryBareRay)->Arg(10)->Arg(1000);

void BM_HeightQuery(benchmark::State& state) {
    Sea& s = sea(static_cast<int>(state.range(0)));
    const auto pts = s.points(1024);
    size_t i = 0, over = 0;
    for (auto _ : state) {
        const std::vector<float>& h = s.module->UndaliaGetHeightAll(pts[i++ & 1023]);
        over += h[4] == 1.0f && h[0] >= 0.0f;
        benchmark::DoNotOptimize(h[0]);
    }
    if (over != i) state.SkipWithError("a query found no waves");
}
BENCHMARK(BM_HeightQuery)->Arg(10)->Arg(1000);
SEA_BENCH_TARGET("BM_HeightQuery/10", "<= 1.2 x BM_HeightQueryBareRay/10");
SEA_BENCH_TARGET("BM_HeightQuery/1000", "<= 1.2 x BM_HeightQueryBareRay/1000");

void BM_BuoyancyPoint(benchmark::State& state) {
    Sea& s = sea();
    eng::SceneObject* crate = s.engine->createObject("crate");
    crate->transform().setPosition({3, -1, 2});
    crate->add<eng::BoxCollider>();
    auto* body = crate->add<eng::RigidBody>();
    body->setMass(50);
    eng::SceneObject* pointObject = s.engine->createObject("point", crate);
    auto* point = pointObject->add<fx_buoyancy>();
    point->applyToParent = true;
    point->engageBuoyancy = true;
    point->inheritForce = true;
    s.engine->frame(1.0f / 60.0f);
    point->cancelCall("SetUpdate");
    point->SetUpdate();  // finds its target and body
    for (auto _ : state) {
        point->SetUpdate();
        benchmark::DoNotOptimize(point->forceMod);
    }
    if (!point->performHeight || point->isOver != 1.0f) state.SkipWithError("the point did not query the sea");
    s.engine->destroy(*crate);
    s.engine->frame(1.0f / 60.0f);
}
BENCHMARK(BM_BuoyancyPoint);
SEA_BENCH_TARGET("BM_BuoyancyPoint", "<= 1.5 us");

// ---- Floating bodies ----------------------------------------------------------------------------

// N crates of 60 cm floating on the sea, each on four buoyancy points under its bottom, on a grid
// over the mesh in view of the camera (1,000 of them a metre apart); crates pass through one
// another (their layer ignores itself), so what is measured is floating, not stacking. One
// iteration is one frame of 1/60 s.
void BM_FloatingBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sea s;
    constexpr int kCrateLayer = 8;
    eng::PhysicsWorld::of(*s.engine).ignoreLayerCollision(kCrateLayer, kCrateLayer, true);
    std::vector<fx_buoyancy*> points;
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    for (int i = 0; i < n; ++i) {
        eng::SceneObject* crate = s.engine->createObject("Crate");
        crate->setLayer(kCrateLayer);
        const float u = side > 1 ? static_cast<float>(i % side) / static_cast<float>(side - 1) : 0.5f;
        const float v = side > 1 ? static_cast<float>(i / side) / static_cast<float>(side - 1) : 0.5f;
        crate->transform().setPosition({-15.0f + 30.0f * u, -0.2f, -15.0f + 30.0f * v});
        crate->add<eng::BoxCollider>()->setSize(eng::Vec3(0.6f));
        crate->add<eng::RigidBody>()->setMass(5);
        for (const auto& [dx, dz] : {std::pair{-0.2f, -0.2f}, {0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, 0.2f}}) {
            eng::SceneObject* p = s.engine->createObject("Point", crate);
            p->setLayer(kCrateLayer);
            p->transform().setLocalPosition({dx, -0.3f, dz});
            auto* b = p->add<fx_buoyancy>();
            b->applyToParent = true;
            b->engageBuoyancy = true;
            points.push_back(b);
        }
    }
    for (int i = 0; i < 60; ++i) s.engine->frame(1.0f / 60.0f);  // settled on the waves
    for (auto _ : state) s.engine->frame(1.0f / 60.0f);
    int querying = 0;
    for (const fx_buoyancy* p : points) querying += p->performHeight && p->isOver == 1.0f;
    if (querying != static_cast<int>(points.size())) state.SkipWithError("a buoyancy point did not query the sea");
    // The frame's time per body.
    state.counters["per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloatingBodies)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- Preset blend -------------------------------------------------------------------------------

std::vector<std::string> oceanLines() {
    std::ifstream in(SEA_SOURCE_DIR "/assets/water/presets/UNDALIA_PRESET_ocean.txt", std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l, '\n');) out.push_back(l);
    return out;
}

// The step as the lookups describe it: every value of both presets found and parsed again.
void naiveStep(UndaliaObject& w, float dt) {
    w.presetTransitionCurrent += dt / w.presetTransitionTime;
    const float t = w.presetTransitionCurrent;
    const float c = eng::clamp01(t);
    const auto& colours = PresetLine::colourBlocks();
    for (size_t i = 0; i + 1 < colours.size(); ++i) {
        const eng::Colour a = PresetFile::PresetGetColor(w, w.presetTransIndexFrm, colours[i].key);
        const eng::Colour b = PresetFile::PresetGetColor(w, w.presetTransIndexTo, colours[i].key);
        w.*(colours[i].field) = {a.r + (b.r - a.r) * c, a.g + (b.g - a.g) * c, a.b + (b.b - a.b) * c, a.a + (b.a - a.a) * c};
    }
    float s = eng::clamp01(t);
    s = -2.0f * s * s * s + 3.0f * s * s;
    static const char* const kNotBlended[] = {"_MasterScale", "_DetailScale", "_WaveScale", "_UnderRefractionScale",
                                              "_FlowSpeed", "_FoamSpeed", "_CastShadowStrength", "_CastShadowFade"};
    for (const auto& blk : PresetLine::numberBlocks()) {
        if (blk.kind != PresetLine::NumberKind::Plain) continue;
        bool skip = false;
        for (const char* k : kNotBlended) skip = skip || std::string_view(blk.key) == k;
        if (skip) continue;
        const float a = PresetFile::PresetGetFloat(w, w.presetTransIndexFrm, blk.key);
        const float b = PresetFile::PresetGetFloat(w, w.presetTransIndexTo, blk.key);
        w.*(blk.field) = b * s + a * (1.0f - s);
    }
    if (t >= 1.0f) {
        w.presetStartTransition = false;
        w.presetTransitionCurrent = 0;
        w.presetIndex = w.presetTransIndexTo;
    }
}

// Every field a blend writes, for comparing two blends.
std::vector<float> blended(const UndaliaObject& w) {
    std::vector<float> out;
    const auto& colours = PresetLine::colourBlocks();
    for (size_t i = 0; i + 1 < colours.size(); ++i) {
        const eng::Colour& c = w.*(colours[i].field);
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
    for (const auto& blk : PresetLine::numberBlocks())
        if (blk.kind == PresetLine::NumberKind::Plain) out.push_back(w.*(blk.field));
    return out;
}

// Blends from line 1 to line 3 over a long time, restarting before the end, so every step blends.
template <class Step>
void blendBenchmark(benchmark::State& state, Step step) {
    Sea& s = sea();
    UndaliaObject& w = *s.surface;
    w.presetDataArray = oceanLines();
    w.presetTransIndexFrm = 1;
    w.presetTransIndexTo = 3;
    w.presetTransitionTime = 1000;
    w.presetTransitionCurrent = 0;
    const float dt = s.engine->time().frameDuration();

    // Both ways must give the same values, step for step.
    UndaliaObject& probe = w;
    const float saved = probe.presetTransitionCurrent;
    probe.presetTransitionCurrent = 0.37f;
    probe.PresetDoTransition();
    const std::vector<float> fast = blended(probe);
    probe.presetTransitionCurrent = 0.37f;
    naiveStep(probe, dt);
    if (blended(probe) != fast) state.SkipWithError("the two steps blend differently");
    probe.presetTransitionCurrent = saved;

    for (auto _ : state) {
        step(w, dt);
        if (w.presetTransitionCurrent > 0.9f) w.presetTransitionCurrent = 0;
        benchmark::DoNotOptimize(w.waveHeight);
    }
}

void BM_PresetTransitionStep(benchmark::State& state) {
    blendBenchmark(state, [](UndaliaObject& w, float) { w.PresetDoTransition(); });
}
BENCHMARK(BM_PresetTransitionStep);

void BM_PresetTransitionNaive(benchmark::State& state) { blendBenchmark(state, naiveStep); }
BENCHMARK(BM_PresetTransitionNaive);
// At least ten times faster than looking every value up again.
SEA_BENCH_TARGET("BM_PresetTransitionStep", "<= 0.1 x BM_PresetTransitionNaive");

}  // namespace
