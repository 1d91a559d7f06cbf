/*
 * Turns finger input and the chosen speed into the player's position and tilt. The pointer
 * callbacks mostly store state: the target x, the drag direction and the limits of the road under
 * her. FixedUpdate consumes it: while isMoving is set it follows the path, runs forward and
 * steers; after that it tilts her when the bar control is on and looks for ground. The ground
 * result goes to fallingAction. Start connects the callbacks to the input handler and OnDestroy
 * removes them.
 */
#include "player/player_movement.h"

#include <algorithm>
#include <cmath>

#include "core/game_config.h"
#include "core/game_helper.h"
#include "core/rotate_extension.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "player/camera_follow.h"

void PlayerMovement::Start() {
    // The configured speeds replace whatever the fields held before.
    runSpeed = GameConfig::RUN_SPEED;
    walkingSpeed = GameConfig::WALKING_SPEED;
    InputHandler* input = inputHandler.Get();
    if (!input) return;
    // The handler may outlive this component (another object): reach it through a handle.
    rw::Ref<PlayerMovement> self(this);
    input->onDownOutput = [self](rw::vec3 p, rw::vec3 s) {
        if (PlayerMovement* m = self.Get()) m->OnDowmOutput(p, s);
    };
    input->onDragOutput = [self](rw::vec3 p, rw::vec3 s) {
        if (PlayerMovement* m = self.Get()) m->OnDragOutput(p, s);
    };
    input->onUpOutput = [self] {
        if (PlayerMovement* m = self.Get()) m->OnUpOutput();
    };
}

void PlayerMovement::OnDestroy() {
    if (InputHandler* input = inputHandler.Get()) {
        input->onDownOutput = nullptr;
        input->onDragOutput = nullptr;
        input->onUpOutput = nullptr;
    }
}

// Copies the speed at the moment of the call, so a later change of walkingSpeed or runSpeed has no
// effect until this is called again.
void PlayerMovement::SetSpeed(SpeedType type) {
    switch (type) {
        case SpeedType::None: currentSpeed = 0; break;
        case SpeedType::Walking: currentSpeed = walkingSpeed; break;
        case SpeedType::Running: currentSpeed = runSpeed; break;
    }
}

// Takes a copy of the list and begins at its first point, dropping a path that is still being
// followed.
void PlayerMovement::DoMovePath(const PathPoints& path) {
    if (path.empty()) return;
    pathToFollow = path;
    currentPathIndex = 0;
    moveFollowPath = true;
}

void PlayerMovement::ResetRotate() { rw::Tweens::Rotate(transform(), rw::quat(1, 0, 0, 0), 0.2f); }

float PlayerMovement::ScreenWidth() const { return static_cast<float>(rw::Input::Get().screenWidth()); }

// Scales a world x to screen pixels, with WORLD_SPACE_MAX spanning the full width: on a screen
// 1000 wide, a quarter of it gives 250. ScreenXToWorldX is the inverse.
float PlayerMovement::WorldXToScreenX(float worldPointX) const {
    return ScreenWidth() * worldPointX / GameConfig::WORLD_SPACE_MAX;
}

float PlayerMovement::ScreenXToWorldX(float screenPointX) const {
    return GameConfig::WORLD_SPACE_MAX * screenPointX / ScreenWidth();
}

float PlayerMovement::ConvertHalfPoint(float screenPointX) const { return screenPointX - ScreenWidth() / 2; }

rw::Collider* PlayerMovement::GetRoadCollider(rw::vec3 origin) const {
    rw::RaycastHit hit;
    if (!rw::Physics::Raycast(origin, -rw::kUp, &hit, 10.0f, roadLayer)) return nullptr;
    return hit.collider;
}

void PlayerMovement::OnDowmOutput(rw::vec3 worldPoint, rw::vec3 screenPoint) {
    touchPoint = screenPoint;
    prevPoint = worldPoint;
    storePoint = worldPoint;
    isTouchScreen = true;
    // Keeps the gap between her and the finger, both measured from mid-screen, so a touch does not
    // pull her under it. On a screen 1000 wide, with her at 100 and a touch at 700, the gap is 100
    // - 200 = -100; a drag to 750 then asks for -100 + 250 = 150, the same 50 the finger moved.
    distance = WorldXToScreenX(transform().position().x) - ConvertHalfPoint(screenPoint.x);
}

void PlayerMovement::OnDragOutput(rw::vec3 worldPoint, rw::vec3 screenPoint) {
    touchPoint = screenPoint;
    DirectionSample(worldPoint);
    targetX = ScreenXToWorldX(distance + ConvertHalfPoint(screenPoint.x));
    canHorizontalMove = true;
    const rw::vec3 p = transform().position();
    // The ray starts one unit above her so that it does not begin below the road surface. When it
    // finds no road, the limits of the last one stay in use.
    if (rw::Collider* road = GetRoadCollider({p.x, p.y + 1, p.z})) {
        const rw::Bounds bounds = road->bounds();
        // Half the width less a margin of 0.5: a road 6 wide lets her go 2.5 to either side.
        clampRoadX = bounds.size().x * 0.5f - 0.5f;
        roadPoint = road->transform().position();
    }
}

// Takes a sample once about 0.06 of drag time has passed. prevPoint moves only with a sample, so
// dx covers the whole interval and slow drags can still add up past the 0.01 dead zone. A dx of
// 0.2 gives an xOffset of 0.4, which StepTilt turns into degrees.
void PlayerMovement::DirectionSample(rw::vec3 worldPoint) {
    threshHold -= rw::Time::deltaTime();
    if (threshHold > 0) return;
    threshHold = 0.06f;
    const float dx = worldPoint.x - prevPoint.x;
    if (dx > 0.01f) {
        xOffset = 2 * dx;
        isMoveRight = true;
        isMoveLeft = false;
    } else if (dx < -0.01f) {
        xOffset = 2 * dx;
        isMoveLeft = true;
        isMoveRight = false;
    } else {
        xOffset = 0;
        isMoveLeft = isMoveRight = false;
    }
    prevPoint = worldPoint;
}

void PlayerMovement::OnUpOutput() {
    isMoveLeft = isMoveRight = false;
    canHorizontalMove = false;
    isTouchScreen = false;
    touchPoint = rw::vec3(0);
}

void PlayerMovement::FixedUpdate() {
    const float dt = rw::Time::fixedDeltaTime();
    if (isMoving) {
        StepPath(dt);
        if (moveFollowPath && currentPathIndex >= static_cast<int>(pathToFollow.size())) return;
        transform().Translate(rw::kForward * currentSpeed * dt);
        if (canHorizontalMove && isEnableControlling && !isRotateMovementControl) StepSteering();
    }
    // Tilt and ground check also run while she is not moving, so she can fall when standing still.
    if (isRotateMovementControl && isEnableControlling) StepTilt(dt);
    StepGround(dt);
}

void PlayerMovement::StepPath(float dt) {
    if (!moveFollowPath) return;
    if (currentPathIndex >= static_cast<int>(pathToFollow.size())) return;
    rw::SceneObject* point = pathToFollow[static_cast<size_t>(currentPathIndex)].Get();
    bool reached = !point;  // a point that is gone is passed over
    if (point) {
        const rw::vec3 q = point->transform().position();
        const rw::vec3 p = transform().position();
        // The step goes towards the point in y and z only, at 40 per second; her x is left to the
        // steering.
        const rw::vec3 next = rw::MoveTowards(p, {p.x, q.y, q.z}, 40 * dt);
        transform().SetPosition(next);
        // Reaching a point is judged by z alone, and at most one point is passed per physics step.
        reached = std::fabs(next.z - q.z) <= 0.01f;
    }
    if (!reached) return;
    ++currentPathIndex;
    if (currentPathIndex < static_cast<int>(pathToFollow.size())) return;
    GameHelper* helper = GameHelper::Instance();
    if (CameraFollow* camera = helper ? helper->CameraFollower() : nullptr) {
        if (IChangeCamera* view = camera->defaultCamera.Get()) view->DoChangeCamera(1);
    }
    // Clearing the flag lets StepGround treat missing road as a fall again, which it does not do
    // on a path.
    moveFollowPath = false;
}

void PlayerMovement::StepSteering() {
    const rw::vec3 p = transform().position();
    targetX = std::clamp(targetX, -clampRoadX, clampRoadX);
    // Covers only a share of the way to the target in each step, so she glides towards the finger
    // instead of jumping to it.
    rw::vec3 next = rw::Slerp(p, {targetX, p.y, p.z}, GameConfig::HORIZONTAL_SPEED * rw::Time::fixedDeltaTime());
    next.x = std::clamp(next.x, roadPoint.x - clampRoadX, roadPoint.x + clampRoadX);
    transform().SetPosition(next);
}

// Leans her against the drag direction and back to upright when the finger lifts; a finger held
// still keeps the tilt. From 0, an xOffset of 0.4 gives a target of -4 degrees; with a speed of 30
// and dt of 0.02 the share is 0.6, so this step reaches -2.4. The cap at 1 prevents overshooting
// on long steps.
void PlayerMovement::StepTilt(float dt) {
    const rw::vec3 e = RotateExtension::LocalSingleAngle(transform());
    float target = e.z;
    if (!canHorizontalMove) {
        target = 0;
    } else if (isMoveLeft || isMoveRight) {
        target = std::clamp(e.z - 10 * xOffset, -rotateMovementMaxAngel, rotateMovementMaxAngel);
    }
    const float z = rw::Lerp(e.z, target, std::min(1.0f, rotateMovementSpeed * dt));
    transform().SetLocalEulerAngles({e.x, e.y, z});
}

// Looks one unit ahead of her in z. With the default offset of 1 and length of 1.5, the ray
// reaches 0.5 below her origin when she is upright. On ground, fallingAction gets false and the
// hit point in each step, unless she is jumping.
void PlayerMovement::StepGround(float dt) {
    const rw::vec3 p = transform().position();
    const rw::vec3 origin{p.x, p.y + playerRaycastOffset, p.z + 1};
    rw::RaycastHit hit;
    if (rw::Physics::Raycast(origin, -transform().up(), &hit, distancePlayerToRoad, roadLayer)) {
        if (isJumping) return;
        if (fallingAction) fallingAction(false, hit.point);
        return;
    }
    if (moveFollowPath || isJumping) return;
    rw::Log::Info("falling");
    // The drop has a constant speed and does not accelerate: gravity of -10 and dt of 0.02 move
    // her 2 units per step.
    transform().Translate(rw::Physics::gravity() * 10.0f * dt);
    if (fallingAction) fallingAction(true, rw::vec3(0));
}

void PlayerMovement::SetMoveControlEnable(bool enable) {
    if (InputHandler* input = inputHandler.Get()) input->IsStarting(enable);
}

void PlayerMovement::MoveXToPos(float xPos) { rw::Tweens::MoveX(transform(), xPos, 0.1f); }

void PlayerMovement::ResetRotateFollow() {
    rw::SceneObject* body = rotateBody.Get();
    if (!body) return;
    // One call turns the body only part of the way, so it takes repeated calls to bring it
    // upright.
    const float t = std::min(1.0f, rw::Time::deltaTime() * rotateMovementSpeed);
    body->transform().SetLocalRotation(glm::slerp(body->transform().localRotation(), rw::quat(1, 0, 0, 0), t));
}

// Visits the children of the helper's path object in their order, in 3 seconds overall. Without a
// path object or children nothing starts and moveCompleted is not called.
void PlayerMovement::MoveFollowPaths(std::function<void()> moveCompleted) {
    GameHelper* helper = GameHelper::Instance();
    rw::SceneObject* paths = helper ? helper->Paths() : nullptr;
    if (!paths) return;
    std::vector<rw::vec3> points;
    for (rw::Transform* child : paths->transform().children()) points.push_back(child->position());
    if (points.empty()) return;
    rw::Tween tween = rw::Tweens::Path(transform(), points, 3.0f, {rw::PathType::Linear, 10});
    if (moveCompleted) tween.OnComplete(std::move(moveCompleted));
}
