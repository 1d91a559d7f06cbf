#include "stories/stairs_controller.h"

#include <algorithm>

#include "platform/engine/tween.h"

void StairsController::HidePlatformFrom(int xTimes, float time) {
    if (xTimes < 0) return;
    // A score of 0 would start below the first platform: start at the first.
    for (size_t i = static_cast<size_t>(std::max(xTimes - 1, 0)); i < stairsPlatforms.size(); ++i) {
        if (rw::SceneObject* platform = stairsPlatforms[i].Get()) {
            rw::Tweens::MoveLocal(platform->transform(), {0, 40, 0}, time).SetOwner(this);
        }
    }
}
