#pragma once
// EnvDeadZone: the catch under the track. A player who falls in drifts on out of view for
// kFallSeconds, then dies.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class ILevelRunner;

class EnvDeadZone : public rw::Component {
public:
    static constexpr float kFallSeconds = 2.0f;

    void OnTriggerEnter(rw::Collider& other) override;
    // Delayed call "StopPlayerFalling": ends the drift of the players who fell in, then kills them.
    void StopPlayerFalling();

private:
    // One per entry, oldest first: each delayed call takes the oldest.
    std::vector<rw::Ref<ILevelRunner>> falling_;
};
