/*
 * Listens for one event from Awake to OnDestroy and answers it by straightening the body and
 * locking its z rotation; apart from that, it hands an outfit table to the player's skin.
 */
#include "player/skin_helper.h"

void SkinHelper::Awake() {
    rb_ = GetComponent<rw::Rigidbody>();
    EventDispatcher::Register(EventID::StopAndDoLineFollow, this, &SkinHelper::FreezeSideRotate);
}

void SkinHelper::OnDestroy() {
    EventDispatcher::RemoveListener(EventID::StopAndDoLineFollow, this, &SkinHelper::FreezeSideRotate);
}

void SkinHelper::FreezeSideRotate(const EventPayload&) {
    // Straightened before the lock, so the roll is not frozen in mid-sway.
    transform().SetLocalRotation(rw::quat(1, 0, 0, 0));
    if (rw::Rigidbody* rb = rb_.Get()) rb->constraints = rb->constraints | rw::RigidbodyConstraints::FreezeRotationZ;
}

void SkinHelper::InitPlayerSkin() {
    if (PlayerSkin* skin = player.Get()) skin->SetClothSkins(skinByRank);
}
