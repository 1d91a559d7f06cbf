#pragma once
// PlayerMovement: runs the player forward, steers her sideways from the finger's drag within
// the road under her, tilts her while she hangs from a bar, carries her along slope paths and
// checks every physics step for road below her. When and how fast she runs is decided by
// others through the movement flags.
#include <functional>

#include "core/player_types.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "player/input_handler.h"
#include "player/player_interfaces.h"

class PlayerMovement : public rw::Component, public IRoadUpDownMovement {
public:
    using FallingAction = std::function<void(bool isFalling, rw::vec3 groundPoint)>;

    // Scene data.
    rw::Ref<InputHandler> inputHandler;
    rw::LayerMask roadLayer;
    float distancePlayerToRoad = 1.5f;  // ground ray length
    float playerRaycastOffset = 1.0f;   // ground ray origin above her origin
    float rotateMovementMaxAngel = 15;  // degrees, bar tilt
    float rotateMovementSpeed = 30;     // per second, bar tilt
    rw::Ref<rw::SceneObject> rotateBody;
    bool isJumping = false;

    // Set by the player controller when play starts.
    FallingAction fallingAction;

    float walkingSpeed = 0;
    float runSpeed = 0;
    float currentSpeed = 0;
    bool isEnableControlling = true;
    bool isMoving = false;
    bool isRotateMovementControl = false;
    bool canHorizontalMove = true;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Flags, as the rules name them.
    bool IsEnableControlling() const { return isEnableControlling; }
    void IsEnableControlling(bool v) { isEnableControlling = v; }
    bool IsMoving() const { return isMoving; }
    void IsMoving(bool v) { isMoving = v; }
    bool IsJumping() const { return isJumping; }
    void IsJumping(bool v) { isJumping = v; }
    bool IsRotateMovementControl() const { return isRotateMovementControl; }
    void IsRotateMovementControl(bool v) { isRotateMovementControl = v; }
    bool CanHorizontalMove() const { return canHorizontalMove; }
    void CanHorizontalMove(bool v) { canHorizontalMove = v; }
    float Speed() const { return currentSpeed; }
    void Speed(float v) { currentSpeed = v; }
    bool IsTouchScreen() const { return isTouchScreen; }
    rw::vec3 TouchPoint() const { return touchPoint; }
    float TargetX() const { return targetX; }
    float ClampRoadX() const { return clampRoadX; }
    rw::vec3 RoadPoint() const { return roadPoint; }
    bool IsFollowingPath() const { return moveFollowPath; }

    void SetSpeed(SpeedType type);
    // An empty path is ignored: there is no point to go to.
    void DoMovePath(const PathPoints& path) override;
    void ResetRotate();

    float WorldXToScreenX(float worldPointX) const;
    float ScreenXToWorldX(float screenPointX) const;
    float ConvertHalfPoint(float screenPointX) const;
    rw::Collider* GetRoadCollider(rw::vec3 origin) const;

    // Pointer callbacks (wired to the input handler before the first frame).
    void OnDowmOutput(rw::vec3 worldPoint, rw::vec3 screenPoint);
    void OnDragOutput(rw::vec3 worldPoint, rw::vec3 screenPoint);
    void OnUpOutput();

    // Authoring aids that the scene may bind.
    void SetMoveControlEnable(bool enable);
    void MoveXToPos(float xPos);
    void ResetRotateFollow();
    void MoveFollowPaths(std::function<void()> moveCompleted = nullptr);

private:
    void DirectionSample(rw::vec3 worldPoint);
    void StepPath(float dt);
    void StepSteering();
    void StepTilt(float dt);
    void StepGround(float dt);
    float ScreenWidth() const;

    rw::vec3 touchPoint{0};
    bool isTouchScreen = false;
    rw::vec3 prevPoint{0};
    rw::vec3 storePoint{0};
    float distance = 0;
    bool moveFollowPath = false;
    PathPoints pathToFollow;
    int currentPathIndex = 0;
    float clampRoadX = 0;
    rw::vec3 roadPoint{0};
    float xOffset = 0;
    float targetX = 0;
    bool isMoveLeft = false;
    bool isMoveRight = false;
    float threshHold = 0.06f;
};
