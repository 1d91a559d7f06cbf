#pragma once
// ScrollRect: a viewport (this element, usually with a RectMask) whose content moves up and down
// as the pointer drags over it, kept so the content never leaves a gap at either end.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/pointer_events.h"

namespace rw {

class RectTransform;

class ScrollRect : public Component, public IDragHandler {
public:
    Ref<RectTransform> content;  // a child; its top starts at the viewport's top

    void OnDrag(PointerEventData& data) override;
    // Moves the content by dy canvas units (positive: up), within its range.
    void ScrollBy(float dy);
    // How far the content can move: its height beyond the viewport's.
    float Range() const;
    // 0 at the top, Range() at the bottom.
    float Offset() const;

private:
    float offset_ = 0;
};

}  // namespace rw
