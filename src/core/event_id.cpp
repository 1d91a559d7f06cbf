/*
 * Turns an event id into text: members give string literals, other values a number written to a
 * per-thread buffer.
 */
#include "core/event_id.h"

#include <string>

const char* EventIDName(EventID id) {
    switch (id) {
        case EventID::None: return "None";
        case EventID::UpdateWeight: return "UpdateWeight";
        case EventID::MattressJump: return "MattressJump";
        case EventID::StartFollow: return "StartFollow";
        case EventID::StopFollow: return "StopFollow";
        case EventID::StopAndDoLineFollow: return "StopAndDoLineFollow";
        case EventID::ShowKeyUserHas: return "ShowKeyUserHas";
        case EventID::ShowNetworkError: return "ShowNetworkError";
    }
    // Outside the set: the number, as an enum's name would print.
    static thread_local std::string text;
    // The returned pointer holds until the next call with a value outside the set on this thread
    // rewrites the buffer.
    text = std::to_string(static_cast<int32_t>(id));
    return text.c_str();
}
