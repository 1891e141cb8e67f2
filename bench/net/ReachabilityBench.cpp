// Behaviours ask for reachability every frame. The baseline reads the system's state on every
// call; the measured path is the kept answer that status() gives between reads.
#include <benchmark/benchmark.h>

#include "engine/net/Reachability.h"

namespace {

void BM_ReadSystemEveryCall(benchmark::State& state) {
    eng::Reachability r;
    for (auto _ : state) benchmark::DoNotOptimize(r.readSystem());
}
BENCHMARK(BM_ReadSystemEveryCall);

void BM_StatusWithKeptAnswer(benchmark::State& state) {
    eng::Reachability r;
    for (auto _ : state) benchmark::DoNotOptimize(r.status());
}
BENCHMARK(BM_StatusWithKeptAnswer);

}  // namespace
