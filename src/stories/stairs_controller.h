#pragma once
// StairsController: the staircase of rank platforms at the end line.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class StairsController : public rw::Component {
public:
    std::vector<rw::Ref<rw::SceneObject>> stairsPlatforms;  // scene data, lowest first

    // Platforms from index xTimes - 1 upward move to local (0, 40, 0) in `time` seconds; a
    // negative xTimes does nothing.
    void HidePlatformFrom(int xTimes, float time);
};
