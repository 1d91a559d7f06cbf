/*
 * Carries out a push as a contest between her weight and the wall's number. Touching the trigger
 * locks her controls, attaches the wall to her and starts PushRoutine, which lowers both values on
 * each tick. The routine ends in FinishPush when the number runs out or in DoDead when her weight
 * falls below zero. Either way the wall is marked spent and detached.
 */
#include "track/heavy_wall.h"

#include <algorithm>
#include <string>

#include "core/event_dispatcher.h"
#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "player/player_controller.h"

void PlayerPushWall::DoPush() {
    // Set before the player lookup, because HeavyWall reads it to ignore a second wall touched
    // during a push.
    isPushing = true;
    PlayerController* player = playerController.Get();
    if (!player) return;
    if (PlayerMovement* m = player->Movement()) m->IsEnableControlling(false);
    player->SetPlayerState(PlayerState::PushingWall);
    EventDispatcher::Push(EventID::StopFollow);
}

void PlayerPushWall::FinishPush() {
    isPushing = false;
    PlayerController* player = playerController.Get();
    if (!player) return;
    if (PlayerMovement* m = player->Movement()) m->IsEnableControlling(true);
    player->SetPlayerState(PlayerState::Walking);
    EventDispatcher::Push(EventID::StartFollow);
}

// Ends the push without handing back control or restarting the followers, as FinishPush does.
void PlayerPushWall::DoDead() {
    isPushing = false;
    PlayerController* player = playerController.Get();
    if (!player) return;
    if (PlayerMovement* m = player->Movement()) {
        m->IsMoving(false);
        m->IsEnableControlling(false);
    }
    player->SetPlayerState(PlayerState::Dead);
    if (GameHelper* helper = GameHelper::Instance()) helper->ShowReviveHub();
}

int PlayerPushWall::DecreaseWeight(int weight) {
    PlayerController* player = playerController.Get();
    // Zero does not count as a loss for PushRoutine, which tests for less than zero.
    if (!player) return 0;
    PlayerInfo& info = player->GetPlayerInfo();
    info.weight -= weight;
    EventDispatcher::Push(EventID::UpdateWeight, static_cast<int32_t>(info.weight));
    if (PlayerSkin* s = skin.Get()) s->SetSkinBlendShape(static_cast<float>(info.weight));
    return info.weight;
}

void HeavyWall::SetWeight(int _weight) {
    weight = _weight;
    ShowWeight();
}

void HeavyWall::ShowWeight() {
    if (rw::WorldText* text = heavyText.Get()) text->SetText(std::to_string(weight));
}

// Works in either order with WallGroup::Start, since SetWeight redraws the text as well.
void HeavyWall::Start() { ShowWeight(); }

void HeavyWall::OnTriggerEnter(rw::Collider& other) {
    if (GameHelper* helper = GameHelper::Instance(); helper && revivePoint) helper->revivePoint = revivePoint;
    auto* pusher = other.sceneObject().GetComponent<PlayerPushWall>();
    // A wall that broke or beat her is done: a revived runner meets no second push.
    if (!pusher || pusher->IsPushing() || isSpent) return;
    pusher->DoPush();
    transform().SetParent(&pusher->transform(), true);
    StartRoutine(PushRoutine(pusher));
}

// The pusher is held as a Ref and looked up after each wait, as she may be gone by then. A wall
// that starts at 0 or less skips the loop and bursts at once.
rw::Routine HeavyWall::PushRoutine(rw::Ref<PlayerPushWall> pusher) {
    while (weight > 0) {
        co_await rw::WaitForSeconds(timeBetweenDecrease);
        PlayerPushWall* p = pusher.Get();
        if (!p) co_return;
        // With the wall at 10 and steps of 2, a weight of 10 ends at exactly 0 and she wins on the
        // fifth tick; a weight of 5 goes 3, 1, -1 and she dies on the third.
        if (p->DecreaseWeight(decreasedWeight) < 0) {
            GameControllerState::failingReason = "DEAD_WALL";
            isSpent = true;
            p->DoDead();
            transform().SetParent(nullptr, true);
            // The beaten wall stays standing, so its body and trigger are switched off to let a
            // revived runner through.
            if (rw::BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
            if (rw::BoxCollider* trigger = pushTrigger.Get()) trigger->SetEnabled(false);
            co_return;
        }
        // An uneven number stops at 0: 5 goes 3, 1, 0, and still costs her three full steps.
        weight = std::max(0, weight - decreasedWeight);
        ShowWeight();
    }
    isSpent = true;
    if (rw::SceneObject* g = wallGraphics.Get()) g->SetActive(false);
    if (rw::SceneObject* fx = breakingEffect.Get()) fx->SetActive(true);
    transform().SetParent(nullptr, true);
    // The three-second delay leaves time for the burst effect and lets this routine go on to
    // FinishPush.
    rw::Engine::Current().Destroy(sceneObject(), 3.0f);
    if (PlayerPushWall* p = pusher.Get()) p->FinishPush();
}

void WallGroup::Start() {
    for (WallElement& e : walls) {
        if (HeavyWall* wall = e.wall.Get()) wall->SetWeight(e.initialWeight);
    }
}
