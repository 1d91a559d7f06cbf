#pragma once
// Sprites drawn from styled text: SpriteFromText("titleGorgeous", "Gorgeous!", "beauty") makes
// the sprite name "titleGorgeous" a picture of the text in that style, shown by any
// SpriteRenderer or Image that names it (keep their colour white to see the style's own
// colours; preserveAspect keeps its shape). The backend draws the picture when it is first
// shown and again after the name is given another text or style; headless runs draw nothing.
// A PNG of the same name under data/sprites/ still replaces it, as for every sprite.
// Main thread only, like the components that name sprites.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/text_style.h"

namespace rw {

struct TextSprite {
    std::string text{};
    TextStyle style{};
    uint64_t revision = 0;  // changes each time the name is set
};

class TextSprites {
public:
    static constexpr std::size_t kMaxTextBytes = 256;

    static TextSprites& Shared();

    // Makes name a picture of text (cut to kMaxTextBytes) in style, replacing what it was.
    void Set(const std::string& name, std::string_view text, const TextStyle& style);
    // The same with a style of TextStyles::Shared(); false and an error line when it has none.
    bool Set(const std::string& name, std::string_view text, std::string_view styleName);
    void Remove(std::string_view name);
    void Clear();

    const TextSprite* Find(std::string_view name) const;
    template <class F> void ForEach(F&& f) const {
        for (const auto& [name, sprite] : sprites_) f(name, sprite);
    }
    // Changes whenever any name is set or removed, so a drawer knows when to look again.
    uint64_t revision() const { return revision_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, TextSprite, Hash, std::equal_to<>> sprites_;
    uint64_t revision_ = 0;
};

// TextSprites::Shared().Set(...): the sprite `name` becomes the text in the style.
void SpriteFromText(const std::string& name, std::string_view text, const TextStyle& style);
bool SpriteFromText(const std::string& name, std::string_view text, std::string_view styleName);

}  // namespace rw
