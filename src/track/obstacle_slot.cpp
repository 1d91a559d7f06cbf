/*
 * Moves the level's revive point forward when a runner enters.
 */
#include "track/obstacle_slot.h"

#include "core/game_helper.h"
#include "platform/physics/collider.h"
#include "player/player_interfaces.h"

void ObstacleSlot::OnTriggerEnter(rw::Collider& other) {
    // A slot without a revive point leaves the earlier one in force.
    if (!other.sceneObject().GetComponent<ILevelRunner>() || !revivePoint) return;
    if (auto* helper = GameHelper::Instance()) helper->revivePoint = revivePoint;
}
