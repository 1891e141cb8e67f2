// Frame cost of the behaviour loop, delayed calls and routines, each against a plain baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace {

// A little work per moment, the same in the behaviour and the baseline, so the loop itself is what
// differs.
class Spinner : public eng::Behaviour {
public:
    float angle = 0;
    void onFrame() override { angle += 0.5f; }
    void onLateFrame() override { angle *= 0.999f; }
    void Tick() { angle += 1; }
};

void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Registry::get().add<Spinner>("Spinner").handler("Tick", &Spinner::Tick);
}

// One frame of n behaviours with every-frame and late moments. Physics is off (time scale keeps the
// frame short of a step) so only the behaviour loop and the frame's fixed work are measured.
void BM_FrameBehaviours(benchmark::State& state) {
    registerOnce();
    eng::Engine engine;
    engine.time().setFixedStep(1000.0f);
    for (int i = 0; i < state.range(0); ++i) engine.createObject("S")->add<Spinner>();
    engine.frame(0.016f);
    for (auto _ : state) engine.frame(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameBehaviours)->Arg(1000);

// The same behaviours, called through the same virtual moments by a plain loop with no engine
// around it: what the frame costs beyond the calls themselves.
void BM_FrameVirtualBaseline(benchmark::State& state) {
    registerOnce();
    eng::Engine engine;
    std::vector<eng::Behaviour*> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(engine.createObject("S")->add<Spinner>());
    for (auto _ : state) {
        for (eng::Behaviour* b : items) b->onFrame();
        for (eng::Behaviour* b : items) b->onLateFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameVirtualBaseline)->Arg(1000);

// n delayed calls pending every frame, none due: the per-item cost of carrying them.
void BM_DelayedCalls(benchmark::State& state) {
    registerOnce();
    eng::Engine engine;
    engine.time().setFixedStep(1000.0f);
    auto* s = engine.createObject("S")->add<Spinner>();
    s->setEnabled(false);  // only the calls are measured
    for (int i = 0; i < state.range(0); ++i) s->callLater("Tick", 1e9f);
    engine.frame(0.016f);
    for (auto _ : state) engine.frame(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_pending"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedCalls)->Arg(1000);

eng::Routine waitLong() { co_await eng::WaitSeconds{1e9f}; }

// n routines waiting in scaled time every frame.
void BM_Routines(benchmark::State& state) {
    registerOnce();
    eng::Engine engine;
    engine.time().setFixedStep(1000.0f);
    auto* s = engine.createObject("S")->add<Spinner>();
    s->setEnabled(false);
    for (int i = 0; i < state.range(0); ++i) s->startRoutine(waitLong());
    engine.frame(0.016f);
    for (auto _ : state) engine.frame(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_pending"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Routines)->Arg(1000);

}  // namespace
