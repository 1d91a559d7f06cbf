#pragma once
// The boot scene's start: half a second of game time, the banner, the stored levels, then the
// level scene loaded in the background and activated once it is ready.
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class InitScene : public rw::Component {
public:
    void Start() override;

    // A scene level (1..15) to start at in place of the stored one; 0: the stored one.
    int startLevel = 0;

    rw::Routine BootRoutine();
    // "MapLevel{REAL_LEVEL}", activation held back until the load reports 0.9.
    rw::Routine LoadRoutine();
};
