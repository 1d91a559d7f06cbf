/*
 * Reading and building are separate steps. The prepare functions turn a file into a PreparedLevel
 * that carries either the data or the message, and BuildLevelScene makes the objects from it. The
 * build runs in dependency order: the context, the track, the player, the followers, the end area,
 * the camera, the flow and last the obstacles that need both the player and the HUD.
 */
#include "scenes/level_scene.h"

#include "core/game_helper.h"
#include "followers/follower_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/render/camera.h"
#include "platform/system/paths.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "scenes/end_area_builder.h"
#include "scenes/follower_builder.h"
#include "scenes/level_file.h"
#include "scenes/level_placeholder.h"
#include "scenes/mattress_bed_man_builder.h"
#include "scenes/obstacle_builder.h"
#include "scenes/prefabs/level_flow_prefab.h"
#include "scenes/prefabs/player_prefab.h"
#include "scenes/track_builder.h"

namespace {
// Made at first use and not locked, so the prepare step leaves it alone and hands its message back
// in the result.
std::string& LastLevelError() {
    static std::string error;
    return error;
}
}  // namespace

// This refers to the live string: a later failed build or ClearLevelError changes what the caller
// holds, so copy it to keep it.
const std::string& LevelError() { return LastLevelError(); }
void ClearLevelError() { LastLevelError().clear(); }

PreparedLevel PrepareLevelFile(const std::filesystem::path& file) {
    PreparedLevel prepared;
    std::optional<LevelData> data = LoadLevelFile(file, prepared.error);
    // Null data is the mark of failure that BuildLevelScene tests. Sharing it as const lets a
    // PreparedLevel be copied without copying the level.
    if (data) prepared.data = std::make_shared<const LevelData>(std::move(*data));
    return prepared;
}

PreparedLevel PrepareLevel(int sceneLevel) {
    return PrepareLevelFile(LevelFilePath(rw::Paths::ContentDir() / "levels", sceneLevel));
}

void BuildLevelScene(int sceneLevel, const PreparedLevel& prepared) {
    if (!prepared.data) {
        rw::Log::Error(prepared.error);
        LastLevelError() = prepared.error;
        BuildLevelPlaceholder(sceneLevel);
        return;
    }
    const LevelData& level = *prepared.data;
    // The context first: every part below is wired into it. Its singleton registers only when
    // the build's objects wake, so each part is given it here.
    GameHelper& helper = rw::SceneObject::Create("GameHelper").AddComponent<GameHelper>();
    helper.numOfBeautyIncrease = level.flow.numOfBeautyIncrease;
    helper.numOfWeightIncrease = level.flow.numOfWeightIncrease;

    TrackBuild track = BuildTrack(level);
    BuildObstacles(level, track);
    helper.revivePoint = track.startPoint;

    const PlayerSettings& p = level.player;
    PlayerPrefabOptions player;
    // The track's start point wins over the file's start, which serves only when the track has
    // none.
    player.position = track.startPoint ? track.startPoint->transform().position() : p.start;
    player.info = {.energy = p.energy, .weight = p.weight, .beauty = p.beauty};
    player.state = p.state;
    player.distancePlayerToRoad = p.distancePlayerToRoad;
    player.playerRaycastOffset = p.playerRaycastOffset;
    player.rotateMovementMaxAngel = p.rotateMovementMaxAngel;
    player.rotateMovementSpeed = p.rotateMovementSpeed;
    PlayerController& controller = MakePlayer(player);
    AddObstacleRunnerParts(controller);
    helper.player = &controller;
    helper.playerInfo = &controller;
    helper.flowPlayer = &controller;

    FollowerController& followers = BuildFollowers(level);
    helper.follower = &followers;
    helper.followerGroup = &followers;
    BuildEndArea(level, helper, followers);

    LevelCameraOptions cameraOptions;
    cameraOptions.timeDelta = p.cameraTimeDelta;
    CameraFollow& camera = MakeLevelCamera(controller, cameraOptions);
    helper.cameraFollow = &camera;
    helper.levelCamera = &camera;

    LevelFlowOptions flow;
    flow.showTutorial = level.flow.showTutorial;
    flow.showTutorialButton = level.flow.showTutorialButton;
    flow.showUpgradeButton = level.flow.showUpgradeButton;
    flow.showShopButton = level.flow.showShopButton;
    BuildLevelFlow(flow, &helper);
    // Read after the flow is built, because the bed's tap panel hangs under the HUD. If hubs holds
    // no component the root is null, and beds are built without a panel.
    auto* hud = dynamic_cast<rw::Component*>(helper.hubs.Get());
    BuildMattressBedAndMan(level, track, helper, hud ? &hud->transform() : nullptr);
}
