#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

namespace rw {

float ScrollRect::Range() const {
    const RectTransform* view = GetComponent<RectTransform>();
    const RectTransform* c = content.Get();
    if (!view || !c) return 0;
    return std::max(0.0f, c->rect().height - view->rect().height);
}

float ScrollRect::Offset() const { return offset_; }

void ScrollRect::ScrollBy(float dy) {
    RectTransform* c = content.Get();
    const RectTransform* view = GetComponent<RectTransform>();
    if (!c || !view) return;
    offset_ = std::clamp(offset_ + dy, 0.0f, Range());
    // The content's top edge sits at the viewport's top, moved up by the offset.
    c->anchorMin = c->anchorMax = {0.5f, 0.5f};
    const float top = view->rect().yMax() + offset_;
    c->SetAnchoredPosition({c->anchoredPosition().x, top - c->rect().yMax()});
}

void ScrollRect::OnDrag(PointerEventData& data) {
    // Screen pixels to the viewport's canvas units.
    const float scale = transform().lossyScale().y;
    ScrollBy(scale > 0 ? data.delta.y / scale : data.delta.y);
}

}  // namespace rw
