/*
 * Makes whatever enters with an ISlip slip, with a break animation, a splash and possibly an
 * advert first. It doesn't switch itself off, so a later entry sets it all off again.
 */
#include "track/slip_item.h"

#include "platform/engine/animation.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "player/player_interfaces.h"
#include "services/ad/applovin_max_controller.h"
#include "services/firebase_remote_config_controller.h"
#include "track/pickup_pop.h"

void SlipItem::OnTriggerEnter(rw::Collider& other) {
    ISlip* slipper = other.sceneObject().GetComponent<ISlip>();
    if (!slipper) return;
    auto* remote = FirebaseRemoteConfigController::Instance();
    // Without a configuration instance no advert is asked for, which matches the key's default of
    // false.
    if (remote && remote->InterAdWhenCollisionMud()) {
        if (auto* ads = Velk::Ad::ApplovinMaxController::Instance()) ads->ShowInterstitial();
    }
    if (auto* a = anim.Get()) a->SetTrigger(breakAnimParam);
    PickupPop::Play("mud_splash", transform().position(), splashColor);
    slipper->DoSlip();
}
