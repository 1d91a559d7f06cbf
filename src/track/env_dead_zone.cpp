/*
 * Handles a fall in two steps: entry stops the camera and queues the runner, and a delayed call
 * later kills it.
 */
#include "track/env_dead_zone.h"

#include "core/game_helper.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "player/player_interfaces.h"

void EnvDeadZone::OnTriggerEnter(rw::Collider& other) {
    ILevelRunner* runner = other.sceneObject().GetComponent<ILevelRunner>();
    if (!runner) return;
    if (auto* helper = GameHelper::Instance()) {
        if (ILevelCamera* camera = helper->levelCamera.Get()) camera->StopFollowing();
    }
    // One entry and one call are added together, all with the same delay, so the oldest entry
    // belongs to the next call due.
    falling_.emplace_back(runner);
    RW_INVOKE(StopPlayerFalling, kFallSeconds);
}

void EnvDeadZone::StopPlayerFalling() {
    if (falling_.empty()) return;
    // Held as a Ref because the runner's object may be destroyed during the two seconds of
    // falling.
    rw::Ref<ILevelRunner> runner = falling_.front();
    falling_.erase(falling_.begin());
    ILevelRunner* r = runner.Get();
    if (!r) return;  // gone with its object meanwhile
    r->SetMovementJumping(true);
    r->DoDead(0);
}
