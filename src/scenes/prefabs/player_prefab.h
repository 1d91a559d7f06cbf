#pragma once
// The player's object template and the level camera that follows her. A level scene builder
// calls MakePlayer, then MakeLevelCamera; both wire themselves into the scene's GameHelper
// when one exists.
#include <string>

#include "core/player_types.h"
#include "platform/engine/math.h"

#include <vector>

#include "player/player_skin.h"

namespace rw {
class SceneObject;
class Transform;
}
class PlayerAnimation;
class PlayerController;
class CameraFollow;

struct PlayerPrefabOptions {
    rw::vec3 position{};
    // Energy and beauty are kept; the weight is set to the start weight (25) before the first frame.
    PlayerInfo info{.energy = 0, .weight = 25, .beauty = 0};
    PlayerState state = PlayerState::Idle;
    std::string roadLayerName = "Road";
    std::string playerLayerName = "Player";
    float distancePlayerToRoad = 1.5f;  // ground ray length from playerRaycastOffset above her feet
    float playerRaycastOffset = 1.0f;
    float rotateMovementMaxAngel = 15;
    float rotateMovementSpeed = 30;
};

// The player: root (controller, movement, jump, input, effects, collider, kinematic body) and
// the body (animator, animation table, outfits of 7 ranks x 5 variants with the two body blend
// shapes, hand and head bones).
PlayerController& MakePlayer(const PlayerPrefabOptions& options = {});

// The colour of a skin's top (rank 0..6, variant 0..4), for its pictures; white outside.
rw::vec4 SkinColor(int rank, int variant);
// The shop's stand model: the woman with her animations and every outfit, none shown.
struct StandModel {
    rw::SceneObject* root = nullptr;
    PlayerAnimation* animation = nullptr;
    std::vector<Rank> outfits;  // [rank].skins[variant]
};
StandModel MakeStandModel(rw::vec3 position);
// The 7 x 5 outfits on the woman model under `body`, only rank 0 variant 0 shown.
std::vector<Rank> MakeOutfits(rw::Transform& body);

struct LevelCameraOptions {
    float timeDelta = 6;  // follow rate for height and depth, per second
    // Set for the run: the rig trails her by about run speed / timeDelta (2.5 to 3 units), so in
    // play she stands in the lower third with the road ahead and a strip of sky above; at rest
    // she is a little lower on the screen.
    rw::vec3 defaultPos{0, 4.4f, -5.6f};
    rw::vec3 defaultEuler{18, 0, 0};
    rw::vec3 roadDownPos{0, 7.0f, -4.4f};  // steeper, closer: the camera dives with a falling road
    rw::vec3 roadDownEuler{38, 0, 0};
};

// The camera rig on the player with the main camera as its child and its two views.
CameraFollow& MakeLevelCamera(PlayerController& player, const LevelCameraOptions& options = {});
