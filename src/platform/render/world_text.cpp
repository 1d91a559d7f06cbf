/*
 * SetText registers the text as a named picture in TextSprites, then points the renderer at that
 * name; Awake repeats this for text already held.
 */
#include "platform/render/world_text.h"

#include "platform/engine/scene_object.h"
#include "platform/render/text_sprite.h"

namespace rw {

std::string WorldText::SpriteName(std::string_view text) const {
    // Cut at the length TextSprites keeps, so texts alike in their first 256 bytes share one name.
    return "worldText/" + styleName + "/" + std::string(text.substr(0, TextSprites::kMaxTextBytes));
}

SpriteRenderer* WorldText::Renderer() {
    if (SpriteRenderer* r = target.Get()) return r;
    return sceneObject().GetComponent<SpriteRenderer>();
}

void WorldText::Awake() {
    // Passes a copy because SetText overwrites text_ and then still reads its argument.
    if (!text_.empty()) SetText(std::string(text_));
}

void WorldText::SetText(std::string_view text) {
    text_ = std::string(text);
    const std::string name = SpriteName(text);
    const TextStyle* shared = TextStyles::Shared().Find(styleName);
    TextSprites::Shared().Set(name, text, shared ? *shared : style);
    if (SpriteRenderer* r = Renderer()) r->sprite = name;
}

}  // namespace rw
