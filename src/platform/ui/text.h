#pragma once
// Text: a label in the UI font (DejaVu Sans), wrapped to its rectangle's width.
#include <string>

#include "platform/ui/graphic.h"

namespace rw {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48;          // canvas units (pixels at the reference resolution)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;             // break lines at the rectangle's width
    float lineSpacing = 1.0f;
    vec4 outlineColor{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 0;       // canvas units
};

}  // namespace rw
