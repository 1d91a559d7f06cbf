/*
 * Moves the level camera on two layers. CameraFollow eases the rig towards the player in fixed
 * steps, while the views move the camera locally inside that rig by tweens, so a change of view
 * and the following run at the same time. CameraFollow starts a view through IChangeCamera without
 * knowing which kind it is.
 */
#include "player/camera_follow.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

// Works in angle, radius and height about lookAt. Angles are atan2(x, z), which is why x is
// rebuilt with sin and z with cos.
rw::vec3 OrbitCamera::PositionAt(rw::vec3 from, float t) const {
    const rw::vec3 a = from - lookAt, b = camPos - lookAt;
    const float angleA = std::atan2(a.x, a.z);
    // Brought into -pi..pi to take the short way: from 170 to -170 degrees the raw difference is
    // -340, which becomes +20.
    float turn = std::atan2(b.x, b.z) - angleA;
    constexpr float kPi = 3.14159265f;
    while (turn > kPi) turn -= 2 * kPi;
    while (turn < -kPi) turn += 2 * kPi;
    const float angle = angleA + turn * t;
    const float radius = rw::Lerp(std::hypot(a.x, a.z), std::hypot(b.x, b.z), t);
    // Zero at both ends and the full rise at t = 0.5, so the lift does not shift the start or the
    // final place.
    const float lift = rise * std::sin(kPi * t);
    return lookAt + rw::vec3(radius * std::sin(angle), rw::Lerp(a.y, b.y, t) + lift, radius * std::cos(angle));
}

void OrbitCamera::DoChangeCamera(float duration) {
    if (!cameraTran) {
        if (rw::Camera* main = rw::Camera::main()) cameraTran = &main->sceneObject();
    }
    rw::SceneObject* camera = cameraTran.Get();
    if (!camera) return;
    rw::Tweens::Kill(camera->transform());
    // This tween is tied to the view's own object, not the camera's transform, so the Kill above
    // does not name it.
    circling_.Kill();
    // Taken once, so the path stays fixed while the camera moves along it.
    const rw::vec3 from = camera->transform().localPosition();
    rw::Ref<rw::SceneObject> target = camera;
    auto place = [this, from, target](float t) {
        if (rw::SceneObject* c = target.Get()) {
            const rw::vec3 at = PositionAt(from, t);
            c->transform().SetLocalPosition(at);
            c->transform().SetLocalRotation(rw::LookRotation(glm::normalize(lookAt - at)));
        }
    };
    // Shared by the tween's getter and setter, which go on running after this call returns.
    auto progress = std::make_shared<float>(0.0f);
    circling_ = rw::Tweens::To([progress] { return *progress; },
                               [progress, place](float t) {
                                   *progress = t;
                                   place(t);
                               },
                               1.0f, duration, &sceneObject());
}

namespace {
PlayerController* LevelPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}
}  // namespace

void CameraFollow::Start() {
    // The level's player replaces a target set in the scene; without a player the scene's target
    // stays.
    if (PlayerController* player = LevelPlayer()) target = &player->sceneObject();
    if (rw::SceneObject* t = target.Get()) offset = t->transform().position() - transform().position();
}

// The offset is not measured again, so the rig eases back to its original distance.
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
    // The share of the gap closed per step: rate 5 with a step of 0.02 s closes a tenth. The cap
    // at 1 keeps a long step from overshooting.
    const float follow = std::min(1.0f, timeDelta * dt);
    const float side = std::min(1.0f, 5 * dt);
    // Sideways the rig heads for the target's own x, with no offset and a fixed rate. With the
    // target at y 1 and the rig at 4, offset.y is -3 and the goal is 4 again.
    transform().SetPosition({rw::Lerp(rig.x, goal.x, side), rw::Lerp(rig.y, goal.y - offset.y, follow),
                             rw::Lerp(rig.z, goal.z - offset.z, follow)});
}

void CameraFollow::RotateTo(rw::vec3 rotate, float duration) {
    rw::Tweens::LocalRotate(transform(), rotate, duration);
}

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
