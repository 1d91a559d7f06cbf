#pragma once
// SkinHelper: on the swaying body object; stops its sideways roll at the end of the track and
// holds the outfit table that the authoring action copies into PlayerSkin.
#include <vector>

#include "core/event_dispatcher.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/rigidbody.h"
#include "player/player_skin.h"

class SkinHelper : public rw::Component {
public:
    // Scene data.
    std::vector<Rank> skinByRank;
    rw::Ref<PlayerSkin> player;

    void Awake() override;
    void OnDestroy() override;

    // The body stands upright and no longer rolls about z.
    void FreezeSideRotate(const EventPayload& dontCare);
    // Authoring: copies the outfit table into the player's skin.
    void InitPlayerSkin();

private:
    rw::Ref<rw::Rigidbody> rb_;
};
