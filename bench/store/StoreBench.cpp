// The runner writes the shared speed several times per frame; the store must take that without
// touching the disk on the frame. BM_StoreSetFloat is our store (ten writes of "speed" per
// frame, then the frame's commit), BM_StoreSqlitePerWrite the naive way: one SQLite
// transaction per write, same file settings. Both report the time of one write.
//
// BM_StoreUnchangedFrame (below) is a frame whose writes change nothing.
//
//   store_bench --benchmark_out=store.json --benchmark_out_format=json

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "engine/store/PrefsDatabase.h"
#include "engine/store/SqlitePreferences.h"

namespace {

using bench::ScratchFolder;

constexpr int kWritesPerFrame = 10;

void BM_StoreSetFloat(benchmark::State& state) {
    ScratchFolder folder;
    eng::SqlitePreferences prefs(folder.path());
    if (!prefs.persistent()) {
        state.SkipWithError("store not persistent");
        return;
    }
    std::atomic<std::int64_t> transactions{0};
    prefs.setWrittenListener([&](std::uint64_t) { ++transactions; });
    float speed = 0.0f;
    int inFrame = 0;
    // One iteration is one write; every tenth ends the frame, so commits are paid in full.
    for (auto _ : state) {
        speed += 0.1f;
        prefs.setFloat("speed", speed);
        if (++inFrame == kWritesPerFrame) {
            prefs.commit();
            inFrame = 0;
        }
    }
    prefs.flushNow();
    benchmark::DoNotOptimize(prefs.getFloat("speed"));
    // Frames per transaction: how much the writer merged while it was busy.
    state.counters["frames"] = static_cast<double>(prefs.committedSerial());
    state.counters["transactions"] = static_cast<double>(transactions.load());
}
BENCHMARK(BM_StoreSetFloat)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_StoreSqlitePerWrite(benchmark::State& state) {
    ScratchFolder folder;
    eng::PrefsDatabase db;
    std::vector<eng::PrefChange> loaded;
    if (db.open(folder.path(), loaded) != eng::PrefsDatabase::State::Writable) {
        state.SkipWithError("database not writable");
        return;
    }
    std::vector<eng::PrefChange> one{{"speed", eng::PrefValue{true, 0, 0.0f}}};
    std::string error;
    for (auto _ : state) {
        one[0].value.f += 0.1f;
        if (!db.write(one, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_StoreSqlitePerWrite)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

// ---- A frame that rewrites what the store already holds -----------------------------------------
// The level controller stores the three star keys every frame, nearly always with the values they
// hold. Such a frame must cost the device's store what it costs a store in memory: no
// transaction, no disk. BM_StoreUnchangedFrame is our store, BM_StoreUnchangedFrameInMemory the
// baseline; one iteration is one frame (three writes and the frame's commit).

template <class Prefs>
void unchangedFrames(benchmark::State& state, Prefs& prefs) {
    prefs.setInt("OneStars", 1);
    prefs.setInt("TwoStars", 1);
    prefs.setInt("ThreeStars", 0);
    prefs.commit();
    for (auto _ : state) {
        prefs.setInt("OneStars", 1);
        prefs.setInt("TwoStars", 1);
        prefs.setInt("ThreeStars", 0);
        prefs.commit();
    }
    benchmark::DoNotOptimize(prefs.getInt("TwoStars"));
}

void BM_StoreUnchangedFrame(benchmark::State& state) {
    ScratchFolder folder;
    eng::SqlitePreferences prefs(folder.path());
    if (!prefs.persistent()) {
        state.SkipWithError("store not persistent");
        return;
    }
    unchangedFrames(state, prefs);
    prefs.flushNow();
    // The one commit before the loop holds the first values; every frame after it none.
    state.counters["commits"] = static_cast<double>(prefs.committedSerial());
}
BENCHMARK(BM_StoreUnchangedFrame);

void BM_StoreUnchangedFrameInMemory(benchmark::State& state) {
    eng::MemoryPreferences prefs;
    unchangedFrames(state, prefs);
}
BENCHMARK(BM_StoreUnchangedFrameInMemory);
