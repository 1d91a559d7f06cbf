/*
 * Feeds its food to whatever touches it with an IEatFood, leaves a burst and switches itself off.
 */
#include "track/food_item.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "player/player_interfaces.h"
#include "track/pickup_pop.h"

void FoodItem::OnTriggerEnter(rw::Collider& other) {
    IEatFood* eater = other.sceneObject().GetComponent<IEatFood>();
    // Checked before feeding, so an item already taken can't be eaten again.
    if (!eater || !sceneObject().activeSelf()) return;
    eater->DoEat(foodInfo);
    PickupPop::Play("pickup_pop", transform().position(), popColor);
    sceneObject().SetActive(false);
}
