#include "core/event_dispatcher.h"

#include <string>

#include "platform/engine/log.h"

namespace {

void WarnMissing(EventID id) {
    rw::Log::Warning(std::string("The id: ") + EventIDName(id) + " does not exist.");
}

}  // namespace

std::map<EventID, std::vector<EventCallback>>& EventDispatcher::listener() {
    static std::map<EventID, std::vector<EventCallback>> map;
    return map;
}

void EventDispatcher::Register(EventID id, EventCallback callback) {
    listener()[id].push_back(std::move(callback));
}

void EventDispatcher::Push(EventID id, const EventPayload& payload) {
    auto it = listener().find(id);
    if (it == listener().end()) {
        WarnMissing(id);
        return;
    }
    // A snapshot: listeners may register, remove or push while this runs.
    const std::vector<EventCallback> callbacks = it->second;
    for (const EventCallback& callback : callbacks) callback(payload);
}

void EventDispatcher::RemoveListener(EventID id, const EventCallback& callback) {
    auto it = listener().find(id);
    if (it == listener().end()) {
        WarnMissing(id);
        return;
    }
    auto& list = it->second;
    for (auto c = list.rbegin(); c != list.rend(); ++c) {
        if (*c == callback) {
            list.erase(std::next(c).base());
            break;
        }
    }
    if (list.empty()) listener().erase(it);
}

void EventDispatcher::RemoveEvent(EventID id) {
    if (listener().erase(id) == 0) WarnMissing(id);
}

void EventDispatcher::RemoveAllEvent() { listener().clear(); }

bool EventDispatcher::HasExist(EventID id) { return listener().count(id) != 0; }
