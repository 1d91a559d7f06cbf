/*
 * Moves the camera on two levels: the rig trails its target in the fixed step, while views ease
 * the camera's local pose inside the rig. The two add up, so a view change does not disturb the
 * following. Start must run before the first follow step, because it measures the offset that the
 * following keeps.
 */
#include "player/camera_follow.h"

#include <algorithm>

#include "core/game_helper.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"

void DownRoadCamera::DoChangeCamera(float duration) {
    if (!cameraTran) {
        if (rw::Camera* main = rw::Camera::main()) cameraTran = &main->sceneObject();
    }
    rw::SceneObject* camera = cameraTran.Get();
    if (!camera) return;
    // The view asked for last wins: a short slope's default view must not be undone by the
    // longer dive still easing in.
    rw::Tweens::Kill(camera->transform());
    rw::Tweens::MoveLocal(camera->transform(), camPos, duration);
    rw::Tweens::LocalRotate(camera->transform(), camEulerRot, duration);
}

namespace {
PlayerController* LevelPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}
}  // namespace

void CameraFollow::Start() {
    if (PlayerController* player = LevelPlayer()) target = &player->sceneObject();
    if (rw::SceneObject* t = target.Get()) offset = t->transform().position() - transform().position();
}

// Takes the player as target again after UnFollow. The offset from Start is kept, so the rig eases
// back to the same distance.
void CameraFollow::FollowPlayer() {
    PlayerController* player = LevelPlayer();
    target = player ? &player->sceneObject() : nullptr;
}

bool CameraFollow::PlayerIsDead() const {
    PlayerController* player = LevelPlayer();
    return player && player->State() == PlayerState::Dead;
}

void CameraFollow::FixedUpdate() {
    rw::SceneObject* t = target.Get();
    if (!t || PlayerIsDead()) return;
    const float dt = rw::Time::fixedDeltaTime();
    const rw::vec3 goal = t->transform().position();
    const rw::vec3 rig = transform().position();
    // The share of the remaining gap closed in this step, capped at 1 so the rig cannot overshoot.
    // With timeDelta 5 and a 0.02 s step it is 0.1.
    const float follow = std::min(1.0f, timeDelta * dt);
    const float side = std::min(1.0f, 5 * dt);
    // Sideways the rig heads for the target's own x without the offset; height and depth keep it.
    transform().SetPosition({rw::Lerp(rig.x, goal.x, side), rw::Lerp(rig.y, goal.y - offset.y, follow),
                             rw::Lerp(rig.z, goal.z - offset.z, follow)});
}

void CameraFollow::RotateTo(rw::vec3 rotate, float duration) {
    rw::Tweens::LocalRotate(transform(), rotate, duration);
}

// The goal is relative to the local z at the moment of the call: from -5, an offset of -3 leads to
// -8.
void CameraFollow::MoveZFromCurrentTo(float zOffsetPos, float duration) {
    const rw::vec3 p = transform().localPosition();
    rw::Tweens::MoveLocal(transform(), {p.x, p.y, p.z + zOffsetPos}, duration);
}

void CameraFollow::CallRoadDownCamera() {
    if (IChangeCamera* view = roadDownCamera.Get()) view->DoChangeCamera(1.5f);
}

void CameraFollow::CallDefaultCamera() {
    if (IChangeCamera* view = defaultCamera.Get()) view->DoChangeCamera(1);
}
