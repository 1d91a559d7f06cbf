#pragma once
// The sprite atlas: every sprite name the game uses gets a picture. data/sprites/<name>.png
// replaces the drawn one. Drawn sprites are white (the Image or SpriteRenderer colour tints
// them) and chosen by the words of the name:
//   circle, dot, round, ball, bubble -> disc       ring                 -> ring
//   star, rank                       -> star       heart, love, like    -> heart
//   check, tick, ok, done, select    -> check      close, cross, exit,x -> cross
//   arrow, next, back, left, right, up, down -> arrow   play, start       -> triangle
//   pause -> two bars   key -> key   lock -> padlock   unlock -> open padlock
//   shop, bag, cart -> bag   dress, outfit, gown, skirt -> dress   gift, reward, cloth, chest -> gift
//   crown -> crown
//   lipstick -> lipstick   coin, money -> coin   hand, finger, tap, swipe -> pointing hand
//   sound, music, note -> note   setting, gear, option -> gear   ad, video -> film frame
//   bar, fill, progress, slider, line -> capsule (sliced)   shadow, glow, blob -> soft disc
//   glint, twinkle -> four-pointed sparkle with a halo
//   button, btn -> rounded button with a soft shadow (sliced); with "icon" too, the icon wins
//   (checked first, so "btnNext" is a button and "iconNext" an arrow)
//   anything else (panel, bg, frame, popup, card, ...) -> rounded panel (sliced)
// A name given a text by SpriteFromText (render/text_sprite.h) is that text in its style, drawn
// with the font set by SetFont, and drawn again when the name is given another text or style.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"

namespace rw {

struct SpriteInfo {
    vec2 uvMin{0}, uvMax{0};   // uvMin at the bottom-left of the picture
    vec2 pixelSize{1, 1};
    vec4 border{0};            // left, bottom, right, top in pixels; non-zero: drawn 9-sliced
    bool capsule = false;      // round ends: the corners grow to half the rectangle's height
    bool fromFile = false;
};

class FontAtlas;
struct TextSprite;

class SpriteAtlas {
public:
    static constexpr int kSize = 2048;

    // spritesDir: where <name>.png files are looked for (may be empty).
    explicit SpriteAtlas(std::string spritesDir);

    // The font of text sprites (kept by the caller); without one they are drawn as other names.
    void SetFont(const FontAtlas* font) { font_ = font; }

    // The sprite of a name, made on first use. "" is a plain white texel.
    const SpriteInfo& Get(const std::string& name);
    bool Has(const std::string& name) const { return sprites_.count(name) > 0; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA, row 0 at the top
    struct Dirty { int x, y, w, h; };
    // Regions changed since the last call (to upload).
    std::vector<Dirty> TakeDirty();

private:
    bool Allocate(int w, int h, int& x, int& y);
    SpriteInfo Place(const std::vector<uint8_t>& rgba, int w, int h, vec4 border, bool fromFile);
    bool LoadFile(const std::string& name, SpriteInfo& out);
    void Blit(const std::vector<uint8_t>& rgba, int w, int h, int x, int y);
    SpriteInfo Describe(int x, int y, int w, int h, vec4 border, bool fromFile) const;
    SpriteInfo PlaceText(const std::string& name, const TextSprite& text);
    void ForgetChangedTexts();

    std::string dir_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<std::string, SpriteInfo> sprites_;
    std::vector<Dirty> dirty_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    // Text sprites drawn: the revision drawn and the room taken, reused by a redraw that fits.
    struct TextSlot { uint64_t revision; int x, y, w, h; };
    std::unordered_map<std::string, TextSlot> texts_;
    const FontAtlas* font_ = nullptr;
    uint64_t textRevision_ = 0;
};

// The words of a sprite name, lower case: "btnNextLevel_2" -> {"btn", "next", "level", "2"}.
std::vector<std::string> SpriteWords(const std::string& name);
// Draws the named sprite; w, h and border describe the picture. RGBA, row 0 at the top.
std::vector<uint8_t> DrawProceduralSprite(const std::string& name, int& w, int& h, vec4& border);

}  // namespace rw
