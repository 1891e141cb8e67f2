#pragma once
// What a benchmark must reach, stated beside it and against a baseline of the same run where it has
// one. The rule goes into the results' context, where scripts/bench --check reads it:
//
//   SEA_BENCH_TARGET("BM_HeightQuery", "<= 1.2 x BM_HeightQueryBareRay");  // a ratio to a baseline
//   SEA_BENCH_TARGET("BM_BuoyancyPoint", "<= 1.5 us");                     // a time
//   SEA_BENCH_TARGET("BM_SceneFrame/100000", "<= BM_SceneFrame/0 + 200 us");  // a baseline plus a time
//
// Times are the median real time of the repetitions; units ns, us, ms, s.

#include <benchmark/benchmark.h>

#include <string>

namespace sea_bench {

struct Target {
    Target(const char* benchmarkName, const char* rule) {
        benchmark::AddCustomContext(std::string("target ") + benchmarkName, rule);
    }
};

}  // namespace sea_bench

#define SEA_BENCH_TARGET_JOIN2(a, b) a##b
#define SEA_BENCH_TARGET_JOIN(a, b) SEA_BENCH_TARGET_JOIN2(a, b)
#define SEA_BENCH_TARGET(name, rule) \
    static const ::sea_bench::Target SEA_BENCH_TARGET_JOIN(sea_bench_target_, __LINE__)(name, rule)
