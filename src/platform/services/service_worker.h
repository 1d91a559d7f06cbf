#pragma once
// ServiceWorker: the one background thread of a local service, where its tasks complete as
// the real service's do, off the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rw {

class ServiceWorker {
public:
    ServiceWorker();
    // Runs the jobs still queued (without their waits) and joins the thread.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Jobs run one at a time, in order; a throwing job is logged.
    void Post(std::function<void()> job);
    // For jobs: waits the service's latency; returns at once while the worker is stopping.
    void Sleep(double seconds);
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace rw
