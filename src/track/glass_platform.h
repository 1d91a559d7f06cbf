#pragma once
// GlassPlatfom: a stretch of glass floor. She walks it slowly while the men wait; above
// weightToStartBreaking it cracks under her every spawnBreakingFxInterval, above weightToFall it
// shatters and she drops through. PlayerWalkingOnGlass is the player's side of it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/prefab.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_interfaces.h"

class PlayerController;

class PlayerWalkingOnGlass : public rw::Component, public IWalkingOnGlass {
public:
    rw::Ref<PlayerController> playerController;
    PlayerController* GetPlayerController() const { return playerController.Get(); }

    void OnPlayerSlowDown() override;
    void OnPlayerPass() override;
    void OnPlayerFallAndDead() override;
};

class GlassPlatfom : public rw::Component {
public:
    std::vector<rw::Prefab> breakingGlassEffect;  // crack templates, one at random per crack
    rw::Prefab brokenGlassEffect;                 // the shatter
    int weightToStartBreaking = 50;
    int weightToFall = 80;
    float spawnBreakingFxInterval = 0.5f;
    rw::Ref<rw::SceneObject> revivePoint;
    rw::Ref<rw::BoxCollider> glassCollision;  // the solid floor she walks on
    rw::Ref<rw::MeshRenderer> glassRenderer;  // its look, hidden when it shatters
    bool isPlayerOnGlass = false;

    bool IsBroken() const { return isBroken; }
    const std::vector<rw::Ref<rw::SceneObject>>& BreakingFxSpawned() const { return breakingFxSpawned; }

    void OnTriggerEnter(rw::Collider& other) override;
    void OnTriggerStay(rw::Collider& other) override;
    void OnTriggerExit(rw::Collider& other) override;

private:
    void SlowDownAndStopFollowers(PlayerWalkingOnGlass& runner);
    void CrackUnder(rw::vec3 position);
    void Shatter();
    rw::Routine EnableCrackAfter(float seconds);
    rw::Routine FallRoutine();

    bool canBreakingEffect = false;
    bool isBroken = false;
    std::vector<rw::Ref<rw::SceneObject>> breakingFxSpawned;
};

// Marks the far end of a glass floor.
class GlassEnd : public rw::Component {};
