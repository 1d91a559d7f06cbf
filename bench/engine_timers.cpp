// Per-frame cost of routines, delayed calls and tweens, and of destroying objects while many
// routines run. Compare the rows of one run: cost should grow linearly with the count.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/invoke.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"

namespace {

class Host : public rw::Component {};

rw::Routine EveryFrame() {
    for (;;) co_await rw::NextFrame();
}

rw::Routine Sleeper() {
    for (;;) co_await rw::WaitForSeconds(100);
}

void BM_RoutinesResumeEachFrame(benchmark::State& state) {
    rw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.CreateObject("o").AddComponent<Host>().StartRoutine(EveryFrame());
    for (auto _ : state) engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesResumeEachFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TweensUpdate(benchmark::State& state) {
    rw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n));
    for (auto& v : values) {
        rw::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1)
            .SetLoops(-1, rw::LoopType::Yoyo)
            .Unowned();
    }
    for (auto _ : state) engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweensUpdate)->Arg(100)->Arg(1000)->Arg(10000);

// n delayed calls wait, none due while timed: what a frame costs in calls that only wait.
void BM_InvokesPending(benchmark::State& state) {
    rw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    constexpr float kNever = 1e9f;  // seconds: beyond any run's frames
    for (int i = 0; i < n; ++i) engine.CreateObject("o").AddComponent<Host>().Invoke("Later", kNever, [] {});
    for (auto _ : state) engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    if (engine.invokes().pendingCount() != static_cast<size_t>(n)) state.SkipWithError("calls ran or went");
}
BENCHMARK(BM_InvokesPending)->Arg(100)->Arg(1000)->Arg(10000);

// A frame with nothing scheduled: the base under the rows above.
void BM_EmptyFrame(benchmark::State& state) {
    rw::Engine engine;
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

// A level unload: every object is destroyed while `routines` others keep running.
void BM_DestroyObjectsWhileRoutinesRun(benchmark::State& state) {
    rw::Engine engine;
    const int routines = static_cast<int>(state.range(0));
    for (int i = 0; i < routines; ++i) engine.CreateObject("keeper").AddComponent<Host>().StartRoutine(Sleeper());
    constexpr int kObjects = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<rw::SceneObject*> doomed;
        for (int i = 0; i < kObjects; ++i) doomed.push_back(&engine.CreateObject("doomed"));
        state.ResumeTiming();
        for (auto* o : doomed) engine.DestroyImmediate(*o);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DestroyObjectsWhileRoutinesRun)->Arg(0)->Arg(50)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
