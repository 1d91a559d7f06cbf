/*
 * Sizes an image from its sprite's name, looked up in one process-wide table and written to the
 * element's RectTransform.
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

// Built on first use, so calls during static initialisation find it ready.
std::unordered_map<std::string, vec2>& SpriteSizes::sizes() {
    static std::unordered_map<std::string, vec2> table;
    return table;
}

vec2 SpriteSizes::Get(const std::string& name) {
    const auto& table = sizes();
    const auto it = table.find(name);
    // The lookup adds no entry for an unregistered name, which gives 128 x 128.
    return it != table.end() ? it->second : vec2(kDefault, kDefault);
}

void Image::SetNativeSize() {
    if (RectTransform* rect = rectTransform()) rect->sizeDelta = SpriteSizes::Get(sprite);
}

}  // namespace rw
