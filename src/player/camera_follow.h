#pragma once
// The level camera: CameraFollow keeps the rig behind the player with smoothed following and
// switches between views (IChangeCamera, such as DownRoadCamera on slopes going down).
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "player/player_interfaces.h"

// A camera view that can be switched to.
class IChangeCamera : public rw::Component {
public:
    virtual void DoChangeCamera(float duration) = 0;
};

// A view: a local pose of the camera inside the rig.
class DownRoadCamera : public IChangeCamera {
public:
    rw::Ref<rw::SceneObject> cameraTran;  // empty: the main camera, taken on first use and kept
    rw::vec3 camPos{0};
    rw::vec3 camEulerRot{0};

    void DoChangeCamera(float duration) override;
};

// A view reached by circling round a point of the rig (the player, at rest): the camera keeps looking
// at the point all the way, so a view from in front of her never passes through one that looks away.
class OrbitCamera : public IChangeCamera {
public:
    rw::Ref<rw::SceneObject> cameraTran;  // empty: the main camera, taken on first use and kept
    rw::vec3 camPos{0};                   // where the camera ends, in the rig
    rw::vec3 lookAt{0};                   // the point it circles and looks at, in the rig
    float rise = 0;                       // how much higher it passes halfway, over what stands round her

    void DoChangeCamera(float duration) override;
    // The camera's place after `t` (0 to 1) of the way from `from` to camPos: angle, distance and
    // height about lookAt's upright line blend, the angle the short way round.
    rw::vec3 PositionAt(rw::vec3 from, float t) const;

private:
    rw::Tween circling_;
};

class CameraFollow : public rw::Component, public ILevelCamera {
public:
    // Scene data.
    rw::Ref<rw::SceneObject> target;
    float timeDelta = 5;  // follow rate for height and depth, per second
    rw::Ref<IChangeCamera> roadDownCamera;
    rw::Ref<IChangeCamera> defaultCamera;
    rw::vec3 offset{0};  // target minus rig, measured before the first frame

    void Start() override;
    void FixedUpdate() override;

    void UnFollow() { target.Reset(); }
    void StopFollowing() override { UnFollow(); }
    void FollowPlayer();
    void RotateTo(rw::vec3 rotate, float duration);
    void MoveZFromCurrentTo(float zOffsetPos, float duration);
    void CallRoadDownCamera() override;
    void CallDefaultCamera();

private:
    bool PlayerIsDead() const;
};
