/*
 * Gives its beauty value to whatever touches it with an IBeauty, leaves a burst and switches
 * itself off.
 */
#include "track/beauty_item.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "player/player_interfaces.h"
#include "track/pickup_pop.h"

void BeautyItem::OnTriggerEnter(rw::Collider& other) {
    IBeauty* taker = other.sceneObject().GetComponent<IBeauty>();
    // Once taken the item is inactive, so a further contact can't give the beauty twice.
    if (!taker || !sceneObject().activeSelf()) return;
    taker->DoBeauty(beauty);
    PickupPop::Play("pickup_pop", transform().position(), popColor);
    sceneObject().SetActive(false);
}
