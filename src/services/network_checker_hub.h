#pragma once
// NetworkCheckerHub: the no-network pop-up of the persistent canvas. It freezes game time while
// open; its tweens run on real time, and time comes back only when it has scaled out.
#include "core/event_dispatcher.h"
#include "core/global_canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/tween.h"

namespace rw {
class SceneObject;
}

class NetworkCheckerHub : public rw::Component, public INetworkCheckerHub {
public:
    rw::Ref<rw::SceneObject> main;  // the body that scales in and out (scene data)
    bool isOpen = false;
    float scaleTime = 0.5f;

    // Listens for ShowNetworkError (once, however often it is called).
    void Register() override;
    void RegisterEvent() { Register(); }
    bool IsOpen() const override { return isOpen; }
    // ShowNetworkError: opens unless already open.
    void Open(const EventPayload& data);
    // The pop-up's button: scales out, then time runs again.
    void Close();
    void OnDestroy() override;

private:
    bool registered_ = false;
    bool closing_ = false;
    rw::Tween scale_;
};
