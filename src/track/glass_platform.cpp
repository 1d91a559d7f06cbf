/*
 * Handles the player's crossing of a glass floor through its trigger. Entering slows her, stops
 * the followers and records the revive point; leaving undoes the slowing and the stop. While she
 * is inside, her weight is read on each stay call and leads to nothing, to cracks, or to a shatter
 * followed by the loss of the floor. Two flags steer this: canBreakingEffect spaces the cracks
 * out, and isBroken lets the shatter happen once.
 */
#include "track/glass_platform.h"

#include "core/event_dispatcher.h"
#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "platform/engine/scene_object.h"
#include "platform/system/random.h"
#include "player/player_controller.h"

namespace {

IFollowerGroup* Followers() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->followerGroup.Get() : nullptr;
}

}  // namespace

void PlayerWalkingOnGlass::OnPlayerSlowDown() {
    PlayerController* player = playerController.Get();
    if (!player) return;
    player->SetPlayerState(PlayerState::MovingOnGlass);
    if (PlayerMovement* m = player->Movement()) m->IsMoving(true);
}

void PlayerWalkingOnGlass::OnPlayerPass() {
    if (PlayerController* player = playerController.Get()) player->SetPlayerState(PlayerState::Walking);
}

void PlayerWalkingOnGlass::OnPlayerFallAndDead() {
    if (PlayerController* player = playerController.Get()) player->DoDead(0.5f);
}

void GlassPlatfom::SlowDownAndStopFollowers(PlayerWalkingOnGlass& runner) {
    runner.OnPlayerSlowDown();
    if (IFollowerGroup* followers = Followers()) followers->DisableFollow();
    EventDispatcher::Push(EventID::StopFollow);
}

void GlassPlatfom::OnTriggerEnter(rw::Collider& other) {
    auto* runner = other.sceneObject().GetComponent<PlayerWalkingOnGlass>();
    if (!runner) return;
    if (GameHelper* helper = GameHelper::Instance(); helper && revivePoint) helper->revivePoint = revivePoint;
    isPlayerOnGlass = true;
    // Holds back the first crack for 0.3 s after she steps on.
    StartRoutine(EnableCrackAfter(0.3f));
    SlowDownAndStopFollowers(*runner);
}

void GlassPlatfom::OnTriggerStay(rw::Collider& other) {
    auto* runner = other.sceneObject().GetComponent<PlayerWalkingOnGlass>();
    PlayerController* player = runner ? runner->GetPlayerController() : nullptr;
    if (!player) return;
    // If something set her back to Walking while she is still on the glass, the slow walk and the
    // followers' stop are applied again.
    if (player->State() == PlayerState::Walking) SlowDownAndStopFollowers(*runner);
    const int w = player->GetPlayerInfo().weight;
    // Both limits are exclusive. With 50 and 80, a weight of 50 does nothing, 51 to 80 cracks the
    // glass, and 81 shatters it.
    if (w > weightToFall) {
        Shatter();
        StartRoutine(FallRoutine());
    } else if (w > weightToStartBreaking) {
        CrackUnder(player->transform().position());
    }
}

void GlassPlatfom::OnTriggerExit(rw::Collider& other) {
    auto* runner = other.sceneObject().GetComponent<PlayerWalkingOnGlass>();
    if (!runner) return;
    runner->OnPlayerPass();
    // FallRoutine reads this after its wait, so leaving in time keeps the floor solid.
    isPlayerOnGlass = false;
    if (IFollowerGroup* followers = Followers()) followers->EnableFollow();
    EventDispatcher::Push(EventID::StartFollow);
}

void GlassPlatfom::CrackUnder(rw::vec3 position) {
    if (!canBreakingEffect) return;
    // Closed before anything spawns and reopened by the timer at the end, which gives one crack
    // per interval however often stay is called.
    canBreakingEffect = false;
    if (!breakingGlassEffect.empty()) {
        // The remainder keeps the index within the list: a draw of 500 with three templates picks
        // index 2.
        const size_t index = static_cast<size_t>(rw::Random::Range(0, 1000)) % breakingGlassEffect.size();
        if (breakingGlassEffect[index]) {
            rw::SceneObject& crack = breakingGlassEffect[index].Instantiate(position, rw::quat(1, 0, 0, 0), &transform());
            crack.transform().SetParent(nullptr, true);  // stays on the glass where it cracked
            breakingFxSpawned.emplace_back(&crack);
        }
    }
    StartRoutine(EnableCrackAfter(spawnBreakingFxInterval));
}

void GlassPlatfom::Shatter() {
    // Stay keeps calling while she is too heavy; without this test each call would spawn another
    // shatter effect.
    if (isBroken) return;
    isBroken = true;
    for (auto& crack : breakingFxSpawned) {
        if (rw::SceneObject* o = crack.Get()) o->SetActive(false);
    }
    if (brokenGlassEffect) {
        rw::SceneObject& fx = brokenGlassEffect.Instantiate(transform().position(), transform().rotation(), &transform());
        fx.transform().SetParent(nullptr, true);
    }
    // Only the look goes here. The collider holds her until FallRoutine disables it 0.2 s later,
    // so the break is seen before the drop.
    if (rw::MeshRenderer* r = glassRenderer.Get()) r->SetEnabled(false);
    GameControllerState::failingReason = "DEAD_GLASS";
}

rw::Routine GlassPlatfom::EnableCrackAfter(float seconds) {
    co_await rw::WaitForSeconds(seconds);
    canBreakingEffect = true;
}

rw::Routine GlassPlatfom::FallRoutine() {
    co_await rw::WaitForSeconds(0.2f);
    if (!isPlayerOnGlass) co_return;
    if (rw::BoxCollider* floor = glassCollision.Get()) floor->SetEnabled(false);
}
