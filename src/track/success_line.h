#pragma once
// SuccessLine: the very end of the track, where the player celebrates. It acts once.
#include "platform/engine/component.h"

class SuccessLine : public rw::Component {
public:
    void OnTriggerEnter(rw::Collider& other) override;
};
