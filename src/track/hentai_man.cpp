/*
 * Runs the meeting in two stages from one trigger callback. The player's first entry sets
 * isFaceRotate, and Update then slides him along x towards her on each frame. Her next entry
 * clears the flag, switches his colliders off and starts one of two coroutines chosen by her
 * weight. The heavy one touches only his animation, while the light one holds her in a kick and
 * later returns her to Walking.
 */
#include "track/hentai_man.h"

#include <cmath>

#include "core/game_helper.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "player/player_animation.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "services/ad/applovin_max_controller.h"
#include "services/firebase_remote_config_controller.h"
#include "services/firebase_tracking.h"

namespace {

PlayerController* LevelPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}

}  // namespace

void HentaiManController::Start() {
    if (PlayerAnimation* a = animation.Get()) a->SetAnimation(AnimState::HentaiIdle);
}

void HentaiManController::Update() {
    if (!isFaceRotate) return;
    PlayerController* player = LevelPlayer();
    if (!player) return;
    const rw::vec3 here = transform().position();
    // Only x comes from the player; y and z stay his own, so he never advances along the track.
    const rw::vec3 goal{player->transform().position().x, here.y, here.z};
    const rw::vec3 to = goal - here;
    const float step = moveSpeed * rw::Time::deltaTime();
    const float length = glm::length(to);
    // Snapping to the goal within one step prevents overshoot and a division by zero length. At
    // speed 4 and a 0.02 s frame the step is 0.08: 0.05 left lands on the goal, 1.0 left moves
    // 0.08.
    transform().SetPosition(length <= step || length <= 0 ? goal : here + to * (step / length));
}

void HentaiManController::OnTriggerEnter(rw::Collider& other) {
    if (!other.sceneObject().GetComponent<PlayerController>()) return;
    if (!isFaceRotate) {
        // Noticed: he shows himself and sidesteps into her way.
        if (PlayerAnimation* a = animation.Get()) a->SetAnimation(AnimState::HentaiShowSuck);
        isFaceRotate = true;
        return;
    }
    // With isFaceRotate cleared below, another entry would count as a first notice again, so the
    // colliders go off here.
    for (auto& c : colliders) {
        if (rw::Collider* collider = c.Get()) collider->SetEnabled(false);
    }
    isFaceRotate = false;
    FirebaseTracking::TrackingMeetHentaiMan();
    PlayerController* player = LevelPlayer();
    // Weight 70 takes the heavy routine and 69 the light one.
    if (player && player->GetPlayerInfo().weight >= kHeavyWeight) StartRoutine(HeavyRoutine());
    else StartRoutine(LightRoutine());
}

rw::Routine HentaiManController::HeavyRoutine() {
    co_await rw::NextFrame();
    if (PlayerAnimation* a = animation.Get()) a->SetAnimation(AnimState::HentaiWasHit);
}

rw::Routine HentaiManController::LightRoutine() {
    if (PlayerController* player = LevelPlayer()) {
        player->SetPlayerState(PlayerState::KickHentaiMan);
        if (PlayerMovement* m = player->Movement()) m->IsMoving(false);
        if (PlayerAnimation* a = player->Animation()) a->SetAnimation(AnimState::PlayerKickHentaiMan);
    }
    co_await rw::WaitForSeconds(1.8f);
    if (PlayerAnimation* a = animation.Get()) a->SetAnimation(AnimState::HentaiWasHit);
    co_await rw::WaitForSeconds(1.0f);
    auto* remote = FirebaseRemoteConfigController::Instance();
    if (remote && remote->InterAdWhenMeetHentaiMan()) {
        if (auto* ads = Velk::Ad::ApplovinMaxController::Instance()) ads->ShowInterstitial();
        FirebaseTracking::TrackingHentaimanInter();
    }
    // She is looked up again because 2.8 seconds have passed since the first lookup and she may be
    // gone.
    if (PlayerController* player = LevelPlayer()) player->SetPlayerState(PlayerState::Walking);
}
