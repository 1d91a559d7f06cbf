#pragma once
// PlayerTrail: a trail object that runs out to a point and back, used when she jumps onto her
// rank at the end line.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class PlayerTrail : public rw::Component {
public:
    rw::Ref<rw::SceneObject> trailTrans;  // scene data
    rw::vec3 originalPos{0};

    void SetTrailStatPos(rw::vec3 startPos);
    void ShowTrail(rw::vec3 targetPoint);
    void HideTrail() {}
};
