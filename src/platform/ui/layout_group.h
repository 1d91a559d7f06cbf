#pragma once
// VerticalLayoutGroup: stacks the active children of its element from the top down, each at its
// own height with `spacing` between, centred across; laid out once a frame (LateUpdate) and on
// demand.
#include "platform/engine/component.h"

namespace rw {

class VerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingTop = 0;
    bool fitHeight = false;  // the element takes the height its children need

    void LateUpdate() override { SetLayout(); }
    void OnEnable() override { SetLayout(); }
    void SetLayout();
    // The height the children take, padding included.
    float PreferredHeight() const;
};

}  // namespace rw
