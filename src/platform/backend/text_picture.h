#pragma once
// Draws a text in a TextStyle into an RGBA picture (straight alpha, row 0 at the top), from the
// UI font's outlines: the letters' distance field gives the fill and a round-cornered outline of
// any width, the shadow is their shape moved and blurred, the tilt turns the whole. The picture
// is as large as its content; one larger than kMaxPictureSize on a side is drawn smaller so it
// fits (with a warning).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/text_style.h"

namespace rw {

class FontAtlas;

struct TextPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline constexpr int kMaxPictureSize = 1024;

// An empty text, or a font that did not load, gives a 1 x 1 transparent picture.
TextPicture DrawTextPicture(const FontAtlas& font, std::string_view text, const TextStyle& style);

}  // namespace rw
