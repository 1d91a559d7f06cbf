#pragma once
// InputHandler: the one pointer as the player's movement sees it. Each frame, while IsStarting,
// it turns the pointer (mouse, finger, or the keyboard's virtual pointer) into a screen point
// and a world point 10 units in front of the camera, and calls down, drag and up in that order.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"

class InputHandler : public rw::Component {
public:
    using PointOutput = std::function<void(rw::vec3 worldPoint, rw::vec3 screenPoint)>;

    PointOutput onDownOutput;
    PointOutput onDragOutput;  // every held frame, the down frame included
    std::function<void()> onUpOutput;
    rw::Ref<rw::Camera> camera;  // scene data; empty: the main camera

    bool IsStarting() const { return isStarting; }
    void IsStarting(bool value) { isStarting = value; }

    void Awake() override;
    void Update() override;

    // The world point of a screen point (z: distance in front of the camera). Without a camera,
    // x maps the screen width onto the track width about x = 0.
    rw::vec3 ScreenToWorld(rw::vec3 screen) const;

private:
    bool isStarting = false;
};
