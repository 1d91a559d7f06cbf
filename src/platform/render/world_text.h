#pragma once
// WorldText: a line of styled text shown in the world by a sprite renderer (a number painted on
// a wall, a label over a prop). Each (style, text) pair becomes one text sprite, shared by every
// WorldText that shows it, so a counter that runs through its numbers draws each picture once.
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_style.h"

namespace rw {

class WorldText : public Component {
public:
    Ref<SpriteRenderer> target;  // the renderer that shows it; its own object's when empty
    std::string styleName = "worldText";  // names the picture; also looked up in TextStyles
    TextStyle style{};                    // used when TextStyles has no style of that name

    void SetText(std::string_view text);
    const std::string& text() const { return text_; }
    // The sprite name that shows text in this style.
    std::string SpriteName(std::string_view text) const;

    void Awake() override;

private:
    SpriteRenderer* Renderer();
    std::string text_;
};

}  // namespace rw
