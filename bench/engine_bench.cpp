// The frame loop's cost per component: one headless frame with N components that each have an Update.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"

namespace {

class Spinner : public rw::Component {
public:
    float angle = 0;
    void Update() override { angle += 90.0f * rw::Time::deltaTime(); }
};

// Components without per-frame hooks must cost the loop nothing.
class Idle : public rw::Component {};

void BM_FrameWithUpdates(benchmark::State& state) {
    rw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.CreateObject("spinner").AddComponent<Spinner>();
    engine.RunFrames(2);  // starts
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["components"] = n;
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleComponents(benchmark::State& state) {
    rw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.CreateObject("idle").AddComponent<Idle>();
    engine.RunFrames(2);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["components"] = n;
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
