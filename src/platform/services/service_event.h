#pragma once
// ServiceEvent<Args...>: an SDK-style event that handlers subscribe to and the service raises.
//
//   int id = ads.interstitial.onAdLoaded.Add([](const std::string& unit, const rw::AdInfo& info) {});
//   ads.interstitial.onAdLoaded.Remove(id);
//
// Handlers run in subscription order on the thread that raises the event (each service says
// which). A handler that throws is logged and the others still run. A handler may add or remove
// handlers while the event is raised; the change applies from the next raise.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    ServiceEvent() = default;
    ServiceEvent(const ServiceEvent&) = delete;
    ServiceEvent& operator=(const ServiceEvent&) = delete;

    // Returns an id for Remove (0 for an empty handler, which is not added).
    int Add(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(mutex_);
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    bool empty() const { return size() == 0; }

    // Runs every handler with args.
    void Invoke(const Args&... args) const {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (const Entry& e : snapshot) {
            Engine::SafeCall("service event handler", nullptr, [&] { e.handler(args...); });
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace rw
