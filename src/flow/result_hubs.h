#pragma once
// The result pop-ups of a level: each opens by scaling its body (main) from 0 to 1 and closes
// by scaling it back to 0; its object is active only while it is shown.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/tween.h"

namespace rw {
class SceneObject;
}

// The scale-in and scale-out shared by the hubs.
class PopupHub : public rw::Component {
public:
    // Scene data: the panel body.
    rw::Ref<rw::SceneObject> main;
    float closeDuration = 0.5f;

    bool isShown() const;

protected:
    // Activates the hub's object and grows main to 1 with a little overshoot.
    void PopIn(float duration);
    // Shrinks main to 0, then deactivates the hub's object and runs done.
    void PopOut(std::function<void()> done = {});

    rw::Tween scaleTween;
};

class WinHub : public PopupHub {
public:
    rw::Ref<rw::SceneObject> nextLevelBtn;
    float openDuration = 1.0f;
    void Open();
    void Close();
};

class FailHub : public PopupHub {
public:
    rw::Ref<rw::SceneObject> replayBtn;
    float openDuration = 0.5f;
    void Open();
    void Close();
};

class ReviveHub : public PopupHub {
public:
    rw::Ref<rw::SceneObject> reviveBtn;
    rw::Ref<rw::SceneObject> noThanksBtn;
    float openDuration = 0.5f;
    float noThanksDelay = 3.0f;     // the way out without an advert shows only after this
    float noThanksDuration = 1.0f;

    void Open();
    // With showFailHub the player's fail sequence starts once the hub has shrunk. A second
    // Close while it shrinks is ignored, so the fail sequence cannot start twice.
    void Close(bool showFailHub);
    bool isClosing() const { return closing; }

private:
    rw::Tween noThanksTween;
    bool closing = false;
};
