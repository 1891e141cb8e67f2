// A frame of the play scene's sea on the software rasteriser (EGL surfaceless, as on a machine
// without a GPU) at 800 × 480, seen from the play camera: the sea as it was, a full-resolution
// 160 × 160 grid with a full-size depth pre-pass, against the sea as it ships and the sea after a
// quality step down.
//
//   BM_SeaFrame/0   baseline: full grid (25,921 vertices), depth texture at the viewport's size
//   BM_SeaFrame/1   the shipped ring grid (full detail in the middle, coarser rings out), half-size depth
//   BM_SeaFrame/2   the shipped ring grid at the basic tier: no reflection, no depth pre-pass
//   BM_SeaFrame/3   baseline for /2: the earlier rings (fine to 40 m, 2.5 m cells to 70 m, 5 m to the
//                   edge) at the basic tier
//   BM_SeaFrame/4   /2 with the view at half the screen's resolution in each direction
//
// Each frame waits for the GL to finish, so the time is the whole frame's (main thread and
// rasteriser threads). "vertices" is the ocean mesh's vertex count.
//
//   BM_OceanGridFromText   baseline: the full grid read from its text form (the 2.3 MB file)
//   BM_OceanGridBuilt      the shipped ring grid, read from its .grid file and made in code, as it loads now

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <map>
#include <memory>

#include "engine/render/GridMesh.h"
#include "engine/render/MeshFile.h"
#include "tests/water/SeaWorld.h"

namespace {

using water::test::SeaWorld;

constexpr int kWidth = 800, kHeight = 480;

std::shared_ptr<eng::Mesh> fullGrid() {
    std::string error;
    return eng::GridMesh::build({40, 160, {}, true}, error);
}

constexpr const char* kShippedGrid = SEA_SOURCE_DIR "/assets/meshes/water/ocean_surface.grid";

std::shared_ptr<eng::Mesh> shippedGrid() {
    std::string error;
    return eng::GridMesh::load(kShippedGrid, error);
}

std::shared_ptr<eng::Mesh> earlierRingGrid() {
    std::string error;
    return eng::GridMesh::build({40, 160, {{1, 32}, {2, 56}, {4, 80}}, true}, error);
}

SeaWorld* sea(int variant) {
    static std::map<int, std::unique_ptr<SeaWorld>> worlds;
    auto& w = worlds[variant];
    if (w) return w->rs ? w.get() : nullptr;
    w = std::make_unique<SeaWorld>(variant >= 2 ? 0 : 2, true, kWidth, kHeight);
    if (!w->rs) return nullptr;
    w->surface->waveHeight = 1.2f;
    w->surface->detailHeight = 0.35f;
    w->surface->waveScale = 0.8f;
    w->surface->detailScale = 0.12f;
    w->main->get<eng::MeshRenderer>()->mesh = variant == 0 ? fullGrid() : variant == 3 ? earlierRingGrid() : shippedGrid();
    if (!w->main->get<eng::MeshRenderer>()->mesh) return nullptr;
    if (variant == 4) w->rs->settings().renderScale = 0.5f;
    eng::Transform& cam = w->camera->transform();
    cam.setPosition({0, 4.7f, -8});
    cam.setEulerAngles({15, 0, 0});
    w->camera->fieldOfView = 60;
    w->camera->nearClip = 0.3f;
    w->camera->farClip = 1500;
    w->camera->depthTextureScale = variant == 0 ? 1.0f : 0.5f;
    for (int i = 0; i < 90; ++i) w->frame();  // the sea in place, shaders compiled
    return w.get();
}

void BM_SeaFrame(benchmark::State& state) {
    SeaWorld* w = sea(static_cast<int>(state.range(0)));
    if (!w) {
        state.SkipWithError("no offscreen GL here, or the shipped ocean grid did not load");
        return;
    }
    for (auto _ : state) {
        w->frame();
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(w->main->get<eng::MeshRenderer>()->mesh->vertexCount());
    state.counters["passes"] = w->rs->stats().passes;
}
BENCHMARK(BM_SeaFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OceanGridFromText(benchmark::State& state) {
    const std::string text = eng::MeshFile::format(*fullGrid());
    for (auto _ : state) {
        std::string error;
        auto m = eng::MeshFile::parse(text, "ocean_surface.mesh", error);
        benchmark::DoNotOptimize(m);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_OceanGridFromText)->Unit(benchmark::kMillisecond);

void BM_OceanGridBuilt(benchmark::State& state) {
    size_t vertices = 0;
    for (auto _ : state) {
        std::string error;
        auto m = eng::GridMesh::load(kShippedGrid, error);
        if (!m) {
            state.SkipWithError(error.c_str());
            return;
        }
        vertices = m->vertexCount();
        benchmark::DoNotOptimize(m);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_OceanGridBuilt)->Unit(benchmark::kMillisecond);

}  // namespace
