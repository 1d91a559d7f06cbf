#pragma once
// Image: a named sprite (or a plain rounded panel) tinted by a colour, optionally partly filled.
#include <string>
#include <unordered_map>

#include "platform/ui/graphic.h"

namespace rw {

// The size a sprite is drawn at by SetNativeSize, in canvas units: what the content registers
// for a name, else the size the atlas draws an unnamed picture at.
class SpriteSizes {
public:
    static constexpr float kDefault = 128;
    static void Set(const std::string& name, vec2 size) { sizes()[name] = size; }
    static vec2 Get(const std::string& name);
    static void Clear() { sizes().clear(); }

private:
    static std::unordered_map<std::string, vec2>& sizes();
};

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
    // The element's size becomes its sprite's native size (SpriteSizes); anchors stay.
    void SetNativeSize();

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
