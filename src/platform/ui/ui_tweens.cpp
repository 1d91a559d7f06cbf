/*
 * Builds tweens for UI values by handing To() a getter, a setter, a goal and a duration, with the
 * component's address as the tween's target. The lambdas hold that raw pointer, so the component
 * must still exist whenever the tween runs them.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace rw::Tweens {

// Writes all four channels, alpha included, so a Fade running on the same graphic would write the
// same alpha.
Tween Color(Graphic& g, vec4 to, float duration) {
    Graphic* p = &g;
    return To([p] { return p->color; }, [p](vec4 c) { p->color = c; }, to, duration, p);
}

Tween Fade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return To([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration, p);
}

Tween FillAmount(Image& image, float to, float duration) {
    Image* p = &image;
    return To([p] { return p->fillAmount(); }, [p](float v) { p->SetFillAmount(v); }, to, duration, p);
}

Tween AnchorPos(RectTransform& r, vec2 to, float duration) {
    RectTransform* p = &r;
    return To([p] { return p->anchoredPosition(); }, [p](vec2 v) { p->SetAnchoredPosition(v); }, to, duration, p);
}

Tween AnchorPosX(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    // Only x is read and passed on, which leaves y to its own setter.
    return To([p] { return p->anchoredPosition().x; }, [p](float v) { p->SetAnchoredPositionX(v); }, to, duration, p);
}

Tween AnchorPosY(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    return To([p] { return p->anchoredPosition().y; }, [p](float v) { p->SetAnchoredPositionY(v); }, to, duration, p);
}

Tween SizeDelta(RectTransform& r, vec2 to, float duration) {
    RectTransform* p = &r;
    return To([p] { return p->sizeDelta; }, [p](vec2 v) { p->sizeDelta = v; }, to, duration, p);
}

}  // namespace rw::Tweens
