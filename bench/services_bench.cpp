// Cost of a headless frame with the local services' worker threads on the simulated clock.
// Compare the rows of one run: a frame with no answer due should cost little more than a frame
// without workers; only a frame with an answer due pays for waking a worker and waiting for it.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/engine/engine.h"
#include "platform/services/service_worker.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The local services start three workers (dependency check, installation id, remote configuration).
constexpr int kWorkers = 3;

void BM_FrameWithoutWorkers(benchmark::State& state) {
    rw::Engine engine;
    rw::ServiceClock::FollowEngine(engine);
    for (auto _ : state) engine.Step(kFrame);
    rw::ServiceClock::UseRealTime();
}
BENCHMARK(BM_FrameWithoutWorkers);

// Idle workers, as after start-up: nothing is due on any frame.
void BM_FrameWithIdleWorkers(benchmark::State& state) {
    rw::Engine engine;
    rw::ServiceClock::FollowEngine(engine);
    {
        std::array<rw::ServiceWorker, kWorkers> workers;
        engine.Step(kFrame);
        for (auto _ : state) engine.Step(kFrame);
        rw::ServiceClock::UseRealTime();
    }
}
BENCHMARK(BM_FrameWithIdleWorkers);

// Every worker waits out a latency that ends long after the run: still nothing due.
void BM_FrameWithWorkersWaitingOutALatency(benchmark::State& state) {
    rw::Engine engine;
    rw::ServiceClock::FollowEngine(engine);
    {
        std::array<rw::ServiceWorker, kWorkers> workers;
        for (auto& w : workers) w.Post([&w] { w.Sleep(1e9); });
        engine.Step(kFrame);
        for (auto _ : state) engine.Step(kFrame);
        rw::ServiceClock::UseRealTime();
    }
}
BENCHMARK(BM_FrameWithWorkersWaitingOutALatency);

// For scale: every worker has an answer due on every frame.
void BM_FrameWithAnAnswerDueOnEveryWorker(benchmark::State& state) {
    rw::Engine engine;
    rw::ServiceClock::FollowEngine(engine);
    {
        std::array<rw::ServiceWorker, kWorkers> workers;
        for (auto _ : state) {
            for (auto& w : workers) w.Post([] {});
            engine.Step(kFrame);
        }
        rw::ServiceClock::UseRealTime();
    }
}
BENCHMARK(BM_FrameWithAnAnswerDueOnEveryWorker);

}  // namespace

BENCHMARK_MAIN();
