#pragma once
// BeautyItem: a lipstick on the track. The player takes it through IBeauty and it is gone for
// the rest of the level.
#include "core/player_types.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "track/item_type.h"

class BeautyItem : public rw::Component {
public:
    Beauty beauty{1};
    ItemType itemType = ItemType::Lipstick;
    rw::vec4 popColor{1, 1, 1, 1};

    void OnTriggerEnter(rw::Collider& other) override;
};
