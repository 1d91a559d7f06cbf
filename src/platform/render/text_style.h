#pragma once
// How a text is drawn as a picture (a title like "Gorgeous!"): size, a fill that may run from one
// colour at the top of the letters to another at their baseline, a thick outline, a soft drop
// shadow, a slight tilt. Styles are authored by name in data/text_styles.json:
//
//   {"styles": {"beauty": {"fontSize": 120, "fillTop": "#fff6c2", "fillBottom": "#ff4f9e",
//                          "outlineColor": "#8c1452", "outlineWidth": 12, "tilt": -4}}}
//
// Fields, each optional (defaults below): fontSize 8..400 px; bold true/false; fill (one colour
// for the whole letter), fillTop, fillBottom; outlineColor, outlineWidth 0..48 px; shadowColor,
// shadowOffset [x, y] -64..64 px (y down), shadowBlur 0..48 px; tilt -45..45 degrees (positive
// turns anticlockwise); letterSpacing -50..100 px; gloss 0..1 (a lighter band over the upper
// half of the letters). Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] within 0..1. A
// field not listed is refused, and so is a file over 64 KiB or with more than 64 styles; a bad
// file adds nothing and its message names the file, the field and what was expected.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace rw {

struct TextStyle {
    float fontSize = 96;             // pixel height of the font in the picture
    bool bold = true;
    vec4 fillTop{1, 1, 1, 1};        // at the top of the capitals
    vec4 fillBottom{1, 1, 1, 1};     // at the baseline
    vec4 outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;          // pixels around the letters
    vec4 shadowColor{0, 0, 0, 0.45f};
    vec2 shadowOffset{0, 6};         // pixels, y down
    float shadowBlur = 6;            // pixels of softness; 0 is a hard shadow
    float tilt = 0;                  // degrees, anticlockwise
    float letterSpacing = 0;         // extra pixels between letters
    float gloss = 0;                 // 0..1

    bool operator==(const TextStyle&) const = default;
};

class TextStyles {
public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr int kMaxStyles = 64;

    // The process-wide styles: the app loads data/text_styles.json into it once at start.
    static TextStyles& Shared();

    void Add(const std::string& name, const TextStyle& style);
    const TextStyle* Find(std::string_view name) const;
    size_t size() const { return styles_.size(); }
    void Clear() { styles_.clear(); }

    // Adds every style of the text (replacing ones of the same name); "" or the message.
    std::string LoadJson(std::string_view text, const std::string& source);
    std::string LoadFile(const std::filesystem::path& file);

private:
    std::map<std::string, TextStyle, std::less<>> styles_;
};

}  // namespace rw
