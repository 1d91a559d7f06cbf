#pragma once
// The hentai man: he stands on the track, notices her at his outer trigger and sidesteps into
// her path; when she reaches him a heavy runner knocks him over and runs on, a lighter one stops
// and kicks him down first. Neither outcome harms her; each man acts once per level.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace rw {
class Collider;
}  // namespace rw
class PlayerAnimation;

class HentaiManController : public rw::Component {
public:
    static constexpr int kHeavyWeight = 70;  // this or more knocks him over without stopping

    rw::Ref<PlayerAnimation> animation;       // his own
    std::vector<rw::Ref<rw::Collider>> colliders;  // his triggers, off once they meet
    float moveSpeed = 4;                      // sideways, units a second
    bool isFaceRotate = false;                // noticed her, tracks her x

    void Start() override;
    void Update() override;
    void OnTriggerEnter(rw::Collider& other) override;

private:
    rw::Routine HeavyRoutine();
    rw::Routine LightRoutine();
};
