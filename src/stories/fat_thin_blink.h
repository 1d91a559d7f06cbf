#pragma once
// FatThinBlink: the fat and thin signs, lit in turn.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class FatThinBlink : public rw::Component {
public:
    // Scene data: the lit and unlit versions of each sign.
    rw::Ref<rw::SceneObject> fatOn;
    rw::Ref<rw::SceneObject> fatOff;
    rw::Ref<rw::SceneObject> thinOn;
    rw::Ref<rw::SceneObject> thinOff;
    float interval = 0.5f;
    float timeCount = 0;
    bool blinkState = false;

    void Update() override;
    // true: thin lit, fat unlit; false: the other way round.
    void Blink(bool state);
};
