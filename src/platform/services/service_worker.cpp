#include "platform/services/service_worker.h"

#include <chrono>

#include "platform/engine/engine.h"

namespace rw {

ServiceWorker::ServiceWorker() : thread_([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ServiceWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void ServiceWorker::Sleep(double seconds) {
    if (seconds <= 0) return;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void ServiceWorker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Engine::SafeCall("service worker job", nullptr, job);
    }
}

}  // namespace rw
