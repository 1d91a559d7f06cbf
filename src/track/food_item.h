#pragma once
// FoodItem: fast food, healthy food or a key on the track. The player takes it through IEatFood
// and it is gone for the rest of the level.
#include "core/player_types.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "track/item_type.h"

class FoodItem : public rw::Component {
public:
    Food foodInfo;
    ItemType itemType = ItemType::None;
    rw::vec4 popColor{1, 1, 1, 1};  // the colour of the burst it leaves

    void OnTriggerEnter(rw::Collider& other) override;
};
