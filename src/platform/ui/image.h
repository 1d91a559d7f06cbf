#pragma once
// Image: a named sprite (or a plain rounded panel) tinted by a colour, optionally partly filled.
#include <string>

#include "platform/ui/graphic.h"

namespace rw {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 2, RadialLeft = 3 };

class Image : public Graphic {
public:
    std::string sprite;  // a sprite name; empty draws a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // kept within 0..1

private:
    float fillAmount_ = 1;
};

// Shows what a camera with a targetTexture draws.
class RawImage : public Graphic {
public:
    int texture = 0;                 // the camera's targetTexture id; 0 shows nothing but colour
    vec4 uvRect{0, 0, 1, 1};         // x, y, width, height in the texture
};

}  // namespace rw
