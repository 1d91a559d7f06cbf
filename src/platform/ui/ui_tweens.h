#pragma once
// Tweens of UI values, targeting the component (Tweens::Kill(&image) ends them).
#include "platform/engine/tween.h"

namespace rw {

class Graphic;
class Image;
class RectTransform;

namespace Tweens {

Tween Color(Graphic& graphic, vec4 to, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween FillAmount(Image& image, float to, float duration);
Tween AnchorPos(RectTransform& rect, vec2 to, float duration);
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);
Tween SizeDelta(RectTransform& rect, vec2 to, float duration);

}  // namespace Tweens
}  // namespace rw
