#pragma once
// The player's object template and the level camera that follows her. A level scene builder
// calls MakePlayer, then MakeLevelCamera; both wire themselves into the scene's GameHelper
// when one exists.
#include <string>

#include "core/player_types.h"
#include "platform/engine/math.h"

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

struct LevelCameraOptions {
    float timeDelta = 6;  // follow rate for height and depth, per second
    rw::vec3 defaultPos{0, 4.3f, -6.4f};
    rw::vec3 defaultEuler{22, 0, 0};
    rw::vec3 roadDownPos{0, 7.5f, -5.0f};  // steeper, closer: the camera dives with a falling road
    rw::vec3 roadDownEuler{42, 0, 0};
};

// The camera rig on the player with the main camera as its child and its two views.
CameraFollow& MakeLevelCamera(PlayerController& player, const LevelCameraOptions& options = {});
