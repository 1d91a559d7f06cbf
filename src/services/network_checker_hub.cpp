/*
 * Turns the repeated ShowNetworkError events into a single pop-up that stops game time. isOpen
 * stays true until the closing tween has ended, so events arriving during the scale-out are
 * dropped; a later event can open it again.
 */
#include "services/network_checker_hub.h"

#include "platform/engine/ease.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

void NetworkCheckerHub::Register() {
    if (registered_) return;
    registered_ = true;
    EventDispatcher::Register(EventID::ShowNetworkError, this, &NetworkCheckerHub::Open);
}

void NetworkCheckerHub::OnDestroy() {
    if (registered_) EventDispatcher::RemoveListener(EventID::ShowNetworkError, this, &NetworkCheckerHub::Open);
    registered_ = false;
}

void NetworkCheckerHub::Open(const EventPayload&) {
    if (isOpen) return;
    isOpen = true;
    rw::Time::SetTimeScale(0);
    sceneObject().SetActive(true);
    scale_.Kill();
    if (rw::SceneObject* body = main.Get()) {
        // Real time: game time stands still while it is open.
        scale_ = rw::Tweens::Scale(body->transform(), 1.0f, scaleTime)
                     .SetEase(rw::Ease::OutBack)
                     .SetUpdate(true)
                     .SetOwner(this);
    }
}

void NetworkCheckerHub::Close() {
    // closing_ covers the scale-out, when isOpen is still true: a second press would otherwise
    // restart the tween.
    if (!isOpen || closing_) return;
    closing_ = true;
    auto done = [this] {
        closing_ = false;
        rw::Time::SetTimeScale(1);
        isOpen = false;
        sceneObject().SetActive(false);
    };
    // The button may be pressed while the opening tween still runs; only one tween may scale the
    // body.
    scale_.Kill();
    rw::SceneObject* body = main.Get();
    // With no body to scale there is no tween to wait for, so time is released immediately.
    if (!body) {
        done();
        return;
    }
    scale_ = rw::Tweens::Scale(body->transform(), 0.0f, scaleTime)
                 .SetEase(rw::Ease::OutBack)
                 .SetUpdate(true)
                 .SetOwner(this)
                 .OnComplete(done);
}
