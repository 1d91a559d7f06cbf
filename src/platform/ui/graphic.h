#pragma once
// Graphic: a visible UI element (image, text, raw image) drawn in its RectTransform's rectangle.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;  // the pointer can hit it (and it hides what is behind)

    RectTransform* rectTransform() const;
    // The colour drawn: color x the button tint x the alpha of CanvasGroups above.
    vec4 drawColor() const;
    // Set by a Button on its target graphic (pressed, disabled look).
    void SetTint(vec4 tint) { tint_ = tint; }
    vec4 tint() const { return tint_; }

private:
    vec4 tint_{1, 1, 1, 1};
};

}  // namespace rw
