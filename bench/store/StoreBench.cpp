// The runner writes the shared speed several times per frame; the store must take that without
// touching the disk on the frame. BM_StoreSetFloat is our store (ten writes of "speed" per
// frame, then the frame's commit), BM_StoreSqlitePerWrite the naive way: one SQLite
// transaction per write, same file settings. Both report the time of one write.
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
