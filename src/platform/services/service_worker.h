#pragma once
// ServiceWorker: the one background thread of a local service, where its tasks complete as
// the real service's do, off the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rw {

class Engine;

class ServiceWorker {
public:
    ServiceWorker();
    // Runs the jobs still queued (without their waits) and joins the thread.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Jobs run one at a time, in order; a throwing job is logged. On the simulated clock a job
    // posted from outside the workers starts at the next frame's start.
    void Post(std::function<void()> job);
    // For jobs: waits the service's latency on the ServiceClock; returns at once while the worker
    // is stopping.
    void Sleep(double seconds);
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Simulated clock only: how many times the clock has woken the thread (a job to start or a
    // latency that ended). For tests: a frame with no answer due wakes nobody.
    int clockWakes() const;

private:
    friend class ServiceClock;
    void Run();
    // Simulated clock, with mutex_ held: true when a job waits to start or a latency has ended.
    bool Due(double now) const;
    bool Settled(double now);
    void WaitSettled(double now);
    // With mutex_ held: the held jobs join the queue.
    void ReleaseHeld();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<std::function<void()>> jobs_;
    // Simulated clock: jobs posted from outside the workers wait here for the next frame's start,
    // so they run while the main thread waits for them, never beside the frame.
    std::deque<std::function<void()>> held_;
    bool running_ = false;
    double sleepingUntil_ = -1;  // simulated clock only
    int clockWakes_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// The clock that service latencies are measured on. Real time by default. Headless runs follow
// the engine's simulated real time instead: at the start of each frame the workers run what is
// due by then (the jobs posted during the frame before, the latencies that ended) before the
// frame goes on, so a service answers on the same frame on every machine. A worker with nothing
// due is not woken.
class ServiceClock {
public:
    // Switches to the engine's clock for the rest of the run (until UseRealTime).
    static void FollowEngine(Engine& engine);
    static void UseRealTime();
    static bool simulated();
    // Main thread: moves the simulated clock and waits until no worker has work due by then.
    static void AdvanceTo(double seconds);
};

}  // namespace rw
