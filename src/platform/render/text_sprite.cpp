/*
 * Keeps the text and style behind each sprite name and numbers every change; nothing is drawn
 * here. A drawer can compare the overall revision first, then each sprite's own, to find what to
 * redraw.
 */
#include "platform/render/text_sprite.h"

#include "platform/engine/log.h"

namespace rw {
namespace {

// At most max bytes, never splitting a UTF-8 sequence.
std::string_view Cut(std::string_view text, size_t max) {
    if (text.size() <= max) return text;
    // Steps back while the first byte left out is a continuation byte. If a two-byte character
    // fills bytes 255 and 256, the cut moves from 256 to 255 and drops it whole.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

TextSprites& TextSprites::Shared() {
    static TextSprites sprites;
    return sprites;
}

void TextSprites::Set(const std::string& name, std::string_view text, const TextStyle& style) {
    // Creates the entry if missing; its revision of 0 marks it as new, so even an empty text is
    // stored the first time.
    TextSprite& sprite = sprites_[name];
    // Cut before comparing, or an overlong text would never match its stored form and would be
    // redrawn each time.
    text = Cut(text, kMaxTextBytes);
    // The same again (a scene built anew) keeps its picture rather than drawing another.
    if (sprite.revision != 0 && sprite.text == text && sprite.style == style) return;
    sprite.text = std::string(text);
    sprite.style = style;
    // Numbers come from one shared counter, so a name removed and set again never repeats an old
    // revision.
    sprite.revision = ++revision_;
}

bool TextSprites::Set(const std::string& name, std::string_view text, std::string_view styleName) {
    const TextStyle* style = TextStyles::Shared().Find(styleName);
    if (!style) {
        Log::Error("no text style is named \"" + std::string(styleName) + "\" (for the sprite \"" + name + "\")");
        return false;
    }
    Set(name, text, *style);
    return true;
}

void TextSprites::Remove(std::string_view name) {
    auto it = sprites_.find(name);
    // An unknown name leaves the revision alone, so nothing is looked at again needlessly.
    if (it == sprites_.end()) return;
    sprites_.erase(it);
    ++revision_;
}

void TextSprites::Clear() {
    sprites_.clear();
    ++revision_;
}

const TextSprite* TextSprites::Find(std::string_view name) const {
    // The transparent hash allows this lookup without building a std::string.
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteFromText(const std::string& name, std::string_view text, const TextStyle& style) {
    TextSprites::Shared().Set(name, text, style);
}

bool SpriteFromText(const std::string& name, std::string_view text, std::string_view styleName) {
    return TextSprites::Shared().Set(name, text, styleName);
}

}  // namespace rw
