/*
 * Takes the player through a hanging bar by way of three triggers. The entry trigger publishes the
 * bar through GameHelper, the start trigger begins the hang and slows her to walking speed, and
 * the end trigger withdraws the bar and restores running. DoBreak, reached through the
 * IHorizontalBar interface, releases the fragments one after another, and each then fades out on
 * its own timer.
 */
#include "track/horizontal_bar.h"

#include "core/event_dispatcher.h"
#include "core/game_controller_state.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_tweens.h"
#include "platform/system/random.h"
#include "player/player_controller.h"

namespace {

IFollowerGroup* Followers() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->followerGroup.Get() : nullptr;
}

PlayerMovement* LevelPlayerMovement() {
    GameHelper* helper = GameHelper::Instance();
    PlayerController* player = helper ? helper->Player() : nullptr;
    return player ? player->Movement() : nullptr;
}

}  // namespace

void HorizontalBarFragHide::DoHide() { StartRoutine(HideRoutine()); }

rw::Routine HorizontalBarFragHide::HideRoutine() {
    co_await rw::WaitForSeconds(5.0f);
    for (auto& ref : meshes) {
        if (rw::MeshRenderer* m = ref.Get()) {
            // The material has to be in transparent mode for the fading alpha to show.
            m->material.transparent = true;
            rw::Tweens::Fade(*m, 0, 1.0f);
        }
    }
    // Matches the one-second fade, so the object is switched off only once it has faded, about six
    // seconds after DoHide.
    co_await rw::WaitForSeconds(1.0f);
    sceneObject().SetActive(false);
}

void HorizontalBarController::DoBreak() {
    // A repeated call while the bar is breaking or broken must not start a second drop sequence.
    if (isBreck) return;
    isBreck = true;
    StartRoutine(BreakRoutine());
}

rw::Routine HorizontalBarController::BreakRoutine() {
    for (size_t i = 0; i < frags.size(); ++i) {
        HorizontalBarFragHide* frag = frags[i].Get();
        if (frag) {
            // No longer kinematic, the fragment is handed to the physics simulation and can fall.
            if (rw::Rigidbody* body = frag->body.Get()) body->isKinematic = false;
        }
        co_await rw::WaitForSeconds(rw::Random::Range(0.1f, 0.3f));
        // The reference is resolved again because the fragment may have been destroyed during the
        // wait.
        if (HorizontalBarFragHide* f = frags[i].Get()) f->DoHide();
    }
    GameControllerState::failingReason = "DEAD_BAR";
    // The bar's collider stays on until the last fragment has had its turn: with five fragments,
    // 0.5 to 1.5 seconds after the break began.
    if (rw::Collider* c = collider.Get()) c->SetEnabled(false);
}

void EnterHorizontalBarCollider::OnTriggerEnter(rw::Collider& other) {
    if (!other.sceneObject().GetComponent<PlayerController>()) return;
    if (GameHelper* helper = GameHelper::Instance()) {
        if (revivePoint) helper->revivePoint = revivePoint;
        helper->currentHorizontalBar = controller;
        helper->currentHorizontalBarBreak = controller.Get();
    }
    if (IFollowerGroup* followers = Followers()) followers->DisableFollow();
    // Switching itself off makes this marker act once per activation.
    sceneObject().SetActive(false);
}

void HorizontalBarStartCollider::OnTriggerEnter(rw::Collider& other) {
    if (auto* hanger = other.sceneObject().GetComponent<IStartHorizontalBar>()) {
        hanger->DoStartHorizontal(transform().position());
    }
    EventDispatcher::Push(EventID::StopFollow);
    if (PlayerMovement* m = LevelPlayerMovement()) m->SetSpeed(SpeedType::Walking);
}

void HorizontalBarEndCollider::OnTriggerEnter(rw::Collider& other) {
    auto* player = other.sceneObject().GetComponent<PlayerController>();
    if (!player) return;
    if (IFollowerGroup* followers = Followers()) followers->DisableFollow();
    // Both references are cleared together, as they were set together on entry, so that nothing
    // reached through the helper can still find this bar.
    if (GameHelper* helper = GameHelper::Instance()) {
        helper->currentHorizontalBar = nullptr;
        helper->currentHorizontalBarBreak = nullptr;
    }
    player->DoEndHorizontal();
    EventDispatcher::Push(EventID::StartFollow);
    if (PlayerMovement* m = LevelPlayerMovement()) m->SetSpeed(SpeedType::Running);
}
