/*
 * Runs jobs on one thread per worker and, on the simulated clock, ties those threads to the
 * engine's frames. Post puts a job in held_ or jobs_, Run takes from jobs_ one at a time, and
 * Sleep parks the running job until its time comes. AdvanceTo releases the held jobs, wakes the
 * workers with something due and blocks until they settle. Where both locks are needed,
 * gWorkersMutex is taken before a worker's mutex_.
 */
#include "platform/services/service_worker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {
namespace {

std::atomic<bool> gSimulated{false};
std::atomic<double> gNow{0};
std::mutex gWorkersMutex;
std::vector<ServiceWorker*> gWorkers;
thread_local bool tOnWorker = false;  // a job posting more work

class SimulatedServiceClock : public EngineSystem {
public:
    explicit SimulatedServiceClock(Engine& engine) : engine_(engine) {}
    void BeginFrame() override { ServiceClock::AdvanceTo(engine_.time().unscaledTime); }

private:
    Engine& engine_;
};

}  // namespace

// The thread may run before this body does; thread_ is declared last, so the members Run uses
// already exist.
ServiceWorker::ServiceWorker() : thread_([this] { Run(); }) {
    std::lock_guard lock(gWorkersMutex);
    gWorkers.push_back(this);
}

ServiceWorker::~ServiceWorker() {
    {
        // Off the list first, so the clock cannot reach a worker that is being torn down.
        std::lock_guard lock(gWorkersMutex);
        std::erase(gWorkers, this);
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ReleaseHeld();
    }
    wake_.notify_all();
    thread_.join();
}

void ServiceWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // tOnWorker is true on every worker's thread, so a job that posts to its own or another
        // worker skips held_ and can be served within the same AdvanceTo.
        if (gSimulated && !tOnWorker && !stopping_) {
            held_.push_back(std::move(job));
            return;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void ServiceWorker::Sleep(double seconds) {
    if (seconds <= 0) return;
    std::unique_lock lock(mutex_);
    if (!gSimulated) {
        wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
        return;
    }
    // At clock 10.0, Sleep(0.5) stores 10.5: AdvanceTo(10.4) counts the worker as settled,
    // AdvanceTo(10.5) wakes it.
    sleepingUntil_ = gNow + seconds;
    settled_.notify_all();
    wake_.wait(lock, [this] { return stopping_ || !gSimulated || gNow >= sleepingUntil_; });
    sleepingUntil_ = -1;
}

int ServiceWorker::clockWakes() const {
    std::lock_guard lock(mutex_);
    return clockWakes_;
}

void ServiceWorker::Run() {
    tOnWorker = true;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Empty here means stopping_ is set, so the thread ends only once the backlog has run.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the lock that popped the job; otherwise Settled could take the worker for
            // idle before the job starts.
            running_ = true;
        }
        Engine::SafeCall("service worker job", nullptr, job);
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        settled_.notify_all();
    }
}

bool ServiceWorker::Due(double now) const {
    if (sleepingUntil_ >= 0) return sleepingUntil_ <= now;
    return !running_ && !jobs_.empty();  // a running job takes the next one by itself
}

void ServiceWorker::ReleaseHeld() {
    std::move(held_.begin(), held_.end(), std::back_inserter(jobs_));
    held_.clear();
}

bool ServiceWorker::Settled(double now) {
    return stopping_ || (jobs_.empty() && !running_) || sleepingUntil_ > now;
}

void ServiceWorker::WaitSettled(double now) {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return Settled(now); });
}

void ServiceClock::FollowEngine(Engine& engine) {
    // Time before flag, so a thread that sees the simulated clock also sees its starting time.
    gNow = engine.time().unscaledTime;
    gSimulated = true;
    engine.System<SimulatedServiceClock>();
}

void ServiceClock::UseRealTime() {
    gSimulated = false;
    std::lock_guard lock(gWorkersMutex);
    for (ServiceWorker* w : gWorkers) {
        std::lock_guard wl(w->mutex_);  // pairs with the sleeper's check of the clock
        w->ReleaseHeld();
        w->wake_.notify_all();
    }
}

bool ServiceClock::simulated() { return gSimulated; }

void ServiceClock::AdvanceTo(double seconds) {
    if (!gSimulated) return;
    gNow = std::max<double>(gNow, seconds);
    const double now = gNow;
    // Held until every worker has settled, so a job on the simulated clock must not create or
    // destroy a ServiceWorker, which needs this mutex.
    std::lock_guard lock(gWorkersMutex);
    // Only a worker with something due is woken: most frames wake nobody.
    for (ServiceWorker* w : gWorkers) {
        std::lock_guard wl(w->mutex_);  // pairs with the sleeper's check of the clock
        w->ReleaseHeld();
        if (!w->Due(now)) continue;
        ++w->clockWakes_;
        w->wake_.notify_all();
    }
    // A job may post to another worker, so go round until one pass finds every worker settled.
    for (bool waited = true; waited;) {
        waited = false;
        for (ServiceWorker* w : gWorkers) {
            std::unique_lock wl(w->mutex_);
            if (w->Settled(now)) continue;
            wl.unlock();
            w->WaitSettled(now);
            waited = true;
        }
    }
}

}  // namespace rw
