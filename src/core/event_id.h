#pragma once
// The closed set of events on the game's event bus.
#include <cstdint>

enum class EventID : int32_t {
    None = 0,
    UpdateWeight = 1,         // payload: the new weight, int32_t
    MattressJump = 2,
    StartFollow = 3,
    StopFollow = 4,
    StopAndDoLineFollow = 5,
    ShowKeyUserHas = 6,
    ShowNetworkError = 7,
};

// The member's name ("MattressJump"); the number for a value outside the set.
const char* EventIDName(EventID id);
