/*
 * Adds up frame time and, once the sum passes the interval, flips one flag that swaps both signs
 * together.
 */
#include "stories/fat_thin_blink.h"

#include "platform/engine/time.h"

void FatThinBlink::Update() {
    timeCount += rw::Time::deltaTime();
    if (timeCount > interval) {
        // Restarting from zero drops the overshoot: 0.52 against 0.5 loses 0.02.
        timeCount = 0;
        blinkState = !blinkState;
        Blink(blinkState);
    }
}

void FatThinBlink::Blink(bool state) {
    auto show = [](const rw::Ref<rw::SceneObject>& sign, bool shown) {
        if (rw::SceneObject* o = sign.Get()) o->SetActive(shown);
    };
    show(fatOff, state);
    show(fatOn, !state);
    show(thinOff, !state);
    show(thinOn, state);
}
