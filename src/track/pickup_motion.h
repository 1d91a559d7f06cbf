#pragma once
// PickupMotion: the idle motion that makes a pickup read as one: a slow spin and a gentle bob of
// its look (a child), never of the trigger.
#include "platform/engine/component.h"

class PickupMotion : public rw::Component {
public:
    float spinDegreesPerSecond = 90;
    float bobHeight = 0.15f;
    float bobPerSecond = 1.2f;  // bobs per second

    void Start() override;
    void Update() override;

private:
    float baseY_ = 0;
    float phase_ = 0;
};
