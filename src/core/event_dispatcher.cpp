/*
 * Keeps a map from event id to a signal and a list of callbacks with their connections. The signal
 * does the calling, and the list lets a removal find the connection that belongs to a callback.
 * Operations on a single event start with Find, which prunes first, so an event without connected
 * callbacks reads as absent. Pushing to or removing from an absent event logs a warning and
 * changes nothing.
 */
#include "core/event_dispatcher.h"

#include <string>

#include "platform/engine/log.h"

namespace {

void WarnMissing(EventID id) {
    rw::Log::Warning(std::string("The id: ") + EventIDName(id) + " does not exist.");
}

}  // namespace

// A function-local static is built on first use, so the map is ready whatever the order of static
// initialization elsewhere.
std::map<EventID, EventDispatcher::Entry>& EventDispatcher::listener() {
    static std::map<EventID, Entry> map;
    return map;
}

EventDispatcher::Entry* EventDispatcher::Find(EventID id) {
    auto it = listener().find(id);
    if (it == listener().end()) return nullptr;
    // A callback whose component is gone counts as removed, as its own removal would have done.
    std::erase_if(it->second.callbacks, [](const auto& c) { return !c.second.connected(); });
    if (it->second.callbacks.empty()) {
        listener().erase(it);
        return nullptr;
    }
    return &it->second;
}

void EventDispatcher::Register(EventID id, EventCallback callback) {
    Entry* entry = Find(id);
    if (!entry) entry = &listener()[id];
    // The lambda captures its own copy of the callback, because the original is moved into the
    // list right after.
    rw::Connection connection =
        entry->signal->Connect(callback.owner(), [callback](const EventPayload& p) { callback(p); });
    entry->callbacks.emplace_back(std::move(callback), std::move(connection));
}

void EventDispatcher::Push(EventID id, const EventPayload& payload) {
    Entry* entry = Find(id);
    if (!entry) {
        WarnMissing(id);
        return;
    }
    // Listeners may register, remove or push while this runs, even remove this event.
    std::shared_ptr<Listeners> signal = entry->signal;
    signal->Invoke(payload);
}

void EventDispatcher::RemoveListener(EventID id, const EventCallback& callback) {
    Entry* entry = Find(id);
    if (!entry) {
        WarnMissing(id);
        return;
    }
    auto& list = entry->callbacks;
    for (auto c = list.rbegin(); c != list.rend(); ++c) {
        if (c->first == callback) {
            c->second.Disconnect();
            // base() of a reverse iterator points one element past its own, so stepping on once
            // first yields this match.
            list.erase(std::next(c).base());
            break;
        }
    }
    if (list.empty()) listener().erase(id);
}

void EventDispatcher::RemoveEvent(EventID id) {
    Entry* entry = Find(id);
    if (!entry) {
        WarnMissing(id);
        return;
    }
    // A push in progress may still share the signal, so erasing the entry alone would leave its
    // callbacks connected.
    entry->signal->DisconnectAll();
    listener().erase(id);
}

void EventDispatcher::RemoveAllEvent() {
    for (auto& [id, entry] : listener()) entry.signal->DisconnectAll();
    listener().clear();
}

bool EventDispatcher::HasExist(EventID id) { return Find(id) != nullptr; }
