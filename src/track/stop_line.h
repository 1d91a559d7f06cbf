#pragma once
// StopLine: the end of the run. The player stops there and the men form the end line.
#include "platform/engine/component.h"

class StopLine : public rw::Component {
public:
    void OnTriggerEnter(rw::Collider& other) override;
};
