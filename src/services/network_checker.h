#pragma once
// NetworkChecker: asks the device once per real-time second whether it can reach the internet,
// and raises ShowNetworkError while it cannot. Polls on real time, so it goes on while the game
// is frozen behind the no-network pop-up.
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class NetworkChecker : public rw::Component {
public:
    float recheckTime = 1;  // seconds of real time between two checks (scene data)

    void Start() override;
    // Check, wait recheckTime, again, for as long as this component lives.
    rw::Routine NetworkCheck();
    // ShowNetworkError when the device reports no internet; no request is sent.
    void Check();
};
