// One late frame of an infinite ocean on the null renderer: the normal, cached frame against the
// same frame right after the change caches were reset (every property sent again).

#include <benchmark/benchmark.h>

#include "tests/water/SeaWorld.h"
#include "water/SurfaceUpdate.h"

namespace {

water::test::SeaWorld& sea() {
    static water::test::SeaWorld world(2);
    static bool warm = [] {
        world.surface->waveScale = 0.8f;
        world.surface->detailScale = 0.12f;
        world.frames(12);  // started, textures on, directions settled
        return true;
    }();
    (void)warm;
    return world;
}

void BM_SurfaceLateUpdate(benchmark::State& state) {
    auto& s = sea();
    eng::Transform& cam = s.camera->transform();
    for (auto _ : state) {
        cam.setPosition(cam.position() + eng::Vec3(0.05f, 0, 0.05f));
        water::SurfaceUpdate::lateFrame(*s.surface);
    }
}
BENCHMARK(BM_SurfaceLateUpdate);

void BM_SurfaceLateUpdateAfterReset(benchmark::State& state) {
    auto& s = sea();
    eng::Transform& cam = s.camera->transform();
    for (auto _ : state) {
        state.PauseTiming();
        s.surface->resetChangeCaches();
        state.ResumeTiming();
        cam.setPosition(cam.position() + eng::Vec3(0.05f, 0, 0.05f));
        water::SurfaceUpdate::lateFrame(*s.surface);
    }
}
BENCHMARK(BM_SurfaceLateUpdateAfterReset);

}  // namespace
