// One headless frame of the busiest harbour level, the quay: the boat on the water, four traffic
// cars on their navigation agents (three of them looping over the causeway), the pennant riding
// on the boat, the run manager's countdown and the level's panels, in the same run as the play
// scene's frame (BM_PlaySpineFrame) it is held against.
//
// The engine is set up as the headless runner sets it up, with the device's preferences store in
// a fresh data folder, so the frame measured is a player's frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/game/LoadedScene.h"
#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "game/play/GameManger.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct QuayScene : bench::LoadedScene {
    game::GameManger* manager = nullptr;

    QuayScene() : LoadedScene("Level3", "the quay level") {
        if (!error.empty()) return;
        eng::SceneObject* gm = engine.find("GameManager");
        manager = gm ? gm->get<game::GameManger>() : nullptr;
        if (!manager || !engine.findPath("Traffic/PoliceCar") ||
            !engine.findPath("Traffic/PoliceCar")->get<eng::NavAgent>()) {
            error = "the quay level has no run manager or no traffic";
            return;
        }
        // Past the wait panel, with the cars well into their loops.
        for (int i = 0; i < 600; ++i) engine.frame(kFrame);
    }
};

void BM_HarbourFrame(benchmark::State& state) {
    QuayScene quay;
    if (!quay.error.empty()) {
        state.SkipWithError(quay.error.c_str());
        return;
    }
    const std::uint64_t structureBefore = quay.engine.structureVersion();
    for (auto _ : state) {
        quay.manager->timeAllowed = 60;  // the countdown never runs out while measured
        quay.engine.frame(kFrame);
    }
    if (quay.manager->runOver()) state.SkipWithError("the run ended during the measurement");
    state.SetItemsProcessed(state.iterations());
    state.counters["structure_changes_per_frame"] = benchmark::Counter(
        static_cast<double>(quay.engine.structureVersion() - structureBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HarbourFrame);

// The quay has far fewer objects than the play scene's ten levels; its traffic must not make
// its frame dearer than the play scene's.
SEA_BENCH_TARGET("BM_HarbourFrame", "<= 1.0 x BM_PlaySpineFrame");

}  // namespace
