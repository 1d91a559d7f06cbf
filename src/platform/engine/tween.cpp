#include "platform/engine/tween.h"

namespace rw {
TweenManager::~TweenManager() = default;
void TweenManager::UpdateAll() {}
}  // namespace rw
