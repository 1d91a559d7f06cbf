#pragma once
// The game's static, synchronous event bus: one list of callbacks per event, run in
// registration order on the pusher's call. Main thread only.
//
// Each list is an rw::Signal: a callback is a method of a component, owned by it, so one whose
// component is gone is never called and counts as removed, even if it was never removed.
#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/event_id.h"
#include "platform/engine/signal.h"

// One untyped payload per push; an empty std::any is the null payload.
using EventPayload = std::any;

// A (component, method) pair. Two callbacks are the same when they name the same method on the
// same component, which is what RemoveListener matches.
class EventCallback {
public:
    template <class C>
    EventCallback(C* target, void (C::*method)(const EventPayload&))
        : target_(target), owner_(target), methodType_(typeid(method)), call_([target, method](const EventPayload& p) {
              (target->*method)(p);
          }) {
        static_assert(std::is_base_of_v<rw::Component, C>, "event bus listeners are components, which own them");
        static_assert(sizeof(method) <= sizeof(methodBytes_));
        std::memcpy(methodBytes_, &method, sizeof(method));
        methodSize_ = sizeof(method);
    }

    void operator()(const EventPayload& payload) const { call_(payload); }
    bool operator==(const EventCallback& other) const {
        return target_ == other.target_ && methodType_ == other.methodType_ &&
               methodSize_ == other.methodSize_ && std::memcmp(methodBytes_, other.methodBytes_, methodSize_) == 0;
    }
    rw::Component* owner() const { return owner_; }

private:
    const void* target_;
    rw::Component* owner_;
    std::type_index methodType_;
    unsigned char methodBytes_[2 * sizeof(void*)] = {};
    size_t methodSize_ = 0;
    std::function<void(const EventPayload&)> call_;
};

class EventDispatcher {
public:
    // Appends the callback to the event's list, creating the entry on first use.
    static void Register(EventID id, EventCallback callback);
    template <class C>
    static void Register(EventID id, C* target, void (C::*method)(const EventPayload&)) {
        Register(id, EventCallback(target, method));
    }

    // Runs the list as it was when the push began. A callback that throws stops the push and
    // the error reaches the pusher. No entry: a warning line.
    static void Push(EventID id, const EventPayload& payload = {});

    // Removes the last occurrence of the callback; an emptied entry goes as with RemoveEvent.
    static void RemoveListener(EventID id, const EventCallback& callback);
    template <class C>
    static void RemoveListener(EventID id, C* target, void (C::*method)(const EventPayload&)) {
        RemoveListener(id, EventCallback(target, method));
    }

    static void RemoveEvent(EventID id);
    static void RemoveAllEvent();
    static bool HasExist(EventID id);

private:
    using Listeners = rw::Signal<const EventPayload&>;
    struct Entry {
        // Shared: a push keeps its list alive while a callback removes the event.
        std::shared_ptr<Listeners> signal = std::make_shared<Listeners>("event listener", rw::ListenerErrors::Propagate);
        std::vector<std::pair<EventCallback, rw::Connection>> callbacks;  // in registration order
    };
    static std::map<EventID, Entry>& listener();
    // The entry of id with the callbacks of gone components dropped; null (and the entry
    // erased) when none is left.
    static Entry* Find(EventID id);
};
