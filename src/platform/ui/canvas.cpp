/*
 * Derives one scale from the screen and reference sizes, and reports the canvas size as the screen
 * divided by it. While enabled, a canvas is registered with the UISystem, which lays it out and
 * draws it.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rw {
namespace {
uint64_t gCanvasOrder = 0;
}

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    const float sx = w / std::max(referenceResolution.x, 1.0f);
    const float sy = h / std::max(referenceResolution.y, 1.0f);
    switch (screenMatchMode) {
        // A 1080 x 2400 screen with the default reference gives sx 1 and sy 1.25, so Expand picks
        // 1 and the canvas is 1080 x 2400 units.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms makes opposite ratios cancel: sx 2 and sy 0.5 at m 0.5 give 1,
            // where a plain average gives 1.25.
            return std::exp(std::log(sx) * (1 - m) + std::log(sy) * m);
        }
    }
    return 1;
}

vec2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    return vec2(static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
}

bool Canvas::isRootCanvas() const {
    if (overrideSorting) return true;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->sceneObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    order_ = ++gCanvasOrder;
    Engine::Current().System<UISystem>().AddCanvas(*this);
    // Placed at once, so positions read before the first frame are already on screen.
    if (auto* rt = GetComponent<RectTransform>()) rt->ApplyLayout();
}

void Canvas::OnDisable() { Engine::Current().System<UISystem>().RemoveCanvas(*this); }

}  // namespace rw
