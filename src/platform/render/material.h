#pragma once
// Surface look of a mesh: one colour, optionally see-through or unlit.
#include <cstdint>

#include "platform/engine/math.h"

namespace rw {

// 0xRRGGBB or 0xRRGGBBAA (alpha given when hasAlpha) to a colour in 0..1.
vec4 ColorFromHex(uint32_t rgb, float alpha = 1.0f);

struct Material {
    vec4 color{1, 1, 1, 1};
    bool transparent = false;  // blended and drawn after opaque; also implied by alpha < 1
    bool unlit = false;        // ignores sun, ambient and fog shading (still fogged)

    bool isTransparent() const { return transparent || color.a < 0.999f; }
};

}  // namespace rw
