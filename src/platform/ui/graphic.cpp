/*
 * Multiplies a graphic's own colour by its tint, channel by channel, and clamps the fill amount of
 * an image.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace rw {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

vec4 Graphic::drawColor() const { return color * tint_; }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace rw
