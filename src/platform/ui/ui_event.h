#pragma once
// UIEvent: a list of listeners called in the order they were added (a button's onClick, an
// input field's onValueChanged). Listeners run through Engine::SafeCall, so one that throws
// does not stop the others.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // A copy: a listener may add or remove listeners.
        std::vector<Entry> snapshot = listeners_;
        for (auto& e : snapshot) {
            Engine::SafeCall("UI event listener", nullptr, [&] { e.call(args...); });
        }
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace rw
