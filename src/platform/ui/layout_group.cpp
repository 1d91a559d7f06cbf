/*
 * Stacks active children downwards from a running top edge. Measuring and placing share one child
 * walk, so both skip inactive children and those without a RectTransform.
 */
#include "platform/ui/layout_group.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

namespace rw {

namespace {

template <class F>
void EachChild(const Transform& t, F&& f) {
    for (Transform* child : t.children()) {
        if (!child->sceneObject().activeSelf()) continue;
        if (RectTransform* rect = child->sceneObject().GetComponent<RectTransform>()) f(*rect);
    }
}

}  // namespace

float VerticalLayoutGroup::PreferredHeight() const {
    float height = paddingTop;
    bool first = true;
    EachChild(transform(), [&](RectTransform& rect) {
        // Spacing goes only between children: padding 10, spacing 5, heights 20 and 30 give 65.
        if (!first) height += spacing;
        height += rect.rect().height;
        first = false;
    });
    return height;
}

void VerticalLayoutGroup::SetLayout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    // Comes before top is read, as a new height can move yMax.
    if (fitHeight) self->sizeDelta.y = PreferredHeight();
    float top = self->rect().yMax() - paddingTop;
    EachChild(transform(), [&](RectTransform& rect) {
        // Anchored at the parent's centre: place the child's top edge at `top`.
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        const Rect r = rect.rect();
        // With top 100 and a child's yMax 20, y becomes 80.
        rect.SetAnchoredPosition({0, top - r.yMax()});
        top -= r.height + spacing;
    });
}

}  // namespace rw
