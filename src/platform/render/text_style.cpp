/*
 * Turns JSON into named text styles. LoadJson and LoadFile differ only in where the text comes
 * from: both parse it, let ReadStyles check every style into a temporary list, and call Add once
 * all have passed. Errors travel back as strings, an empty one meaning success.
 */
#include "platform/render/text_style.h"

#include <vector>

#include "platform/engine/json_fields.h"

namespace rw {
namespace {

constexpr std::size_t kMaxStyleName = 64;

// Fields are read over the values already in s, so a missing one keeps what the caller put there.
std::string ReadStyle(const Json& json, const std::string& source, const std::string& path, TextStyle& s) {
    JsonFields f(json, source, path);
    f.Read("fontSize", s.fontSize, 8, 400).Read("bold", s.bold);
    const bool fill = json.contains("fill"), top = json.contains("fillTop"), bottom = json.contains("fillBottom");
    // Fail records the error without leaving the function; the reads below still run and the
    // caller gets it from f.error().
    if (fill && (top || bottom)) f.Fail("fill", "either fill or fillTop and fillBottom, not both");
    f.ReadColor("fill", s.fillTop).ReadColor("fillTop", s.fillTop);
    // Must sit between reading fillTop and fillBottom. With only fillTop red, both ends become
    // red; with fillBottom alone, the top keeps its default and the bottom is read next.
    if (fill || (top && !bottom)) s.fillBottom = s.fillTop;  // one colour: a solid fill
    f.ReadColor("fillBottom", s.fillBottom)
        .ReadColor("outlineColor", s.outlineColor)
        .Read("outlineWidth", s.outlineWidth, 0, 48)
        .ReadColor("shadowColor", s.shadowColor)
        .Read("shadowOffset", s.shadowOffset, -64, 64)
        .Read("shadowBlur", s.shadowBlur, 0, 48)
        .Read("tilt", s.tilt, -45, 45)
        .Read("letterSpacing", s.letterSpacing, -50, 100)
        .Read("gloss", s.gloss, 0, 1);
    f.Finish();
    return f.error();
}

std::string ReadStyles(const Json& json, const std::string& source, std::vector<std::pair<std::string, TextStyle>>& out) {
    JsonFields top(json, source);
    const Json* styles = top.Take("styles");
    if (!top.Finish()) return top.error();
    if (!styles || !styles->is_object()) {
        top.Fail("styles", "an object of style name -> style");
        return top.error();
    }
    // Checked before any style is read, so an oversized set is refused early.
    if (styles->size() > static_cast<size_t>(TextStyles::kMaxStyles)) {
        top.Fail("styles", "at most " + std::to_string(TextStyles::kMaxStyles) + " styles");
        return top.error();
    }
    for (const auto& [name, body] : styles->items()) {
        // The length counts bytes, not characters, so accented letters use up more of the limit.
        if (name.empty() || name.size() > kMaxStyleName) {
            top.Fail("styles." + name, "a style name of 1.." + std::to_string(kMaxStyleName) + " bytes");
            return top.error();
        }
        // A fresh style each time round, so a field missing here takes its default and not the
        // previous style's value.
        TextStyle style;
        std::string error = ReadStyle(body, source, "styles." + name, style);
        if (!error.empty()) return error;
        out.emplace_back(name, style);
    }
    return {};
}

}  // namespace

TextStyles& TextStyles::Shared() {
    static TextStyles styles;
    return styles;
}

// Replaces the whole style of that name: fields the new one leaves out return to their defaults
// and are not merged with the old.
void TextStyles::Add(const std::string& name, const TextStyle& style) { styles_[name] = style; }

const TextStyle* TextStyles::Find(std::string_view name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

std::string TextStyles::LoadJson(std::string_view text, const std::string& source) {
    std::string error;
    std::optional<Json> json = ParseJsonContent(text, source, kMaxFileBytes, error);
    if (!json) return error;
    // Collected here first so loading is all or nothing: if the third style is bad, the first two
    // are not added either.
    std::vector<std::pair<std::string, TextStyle>> styles;
    error = ReadStyles(*json, source, styles);
    if (!error.empty()) return error;
    for (auto& [name, style] : styles) Add(name, style);
    return {};
}

std::string TextStyles::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<Json> json = ReadJsonContent(file, kMaxFileBytes, error);
    if (!json) return error;
    std::vector<std::pair<std::string, TextStyle>> styles;
    // The path serves as the source, so messages about a bad field can name the file.
    error = ReadStyles(*json, file.string(), styles);
    if (!error.empty()) return error;
    for (auto& [name, style] : styles) Add(name, style);
    return {};
}

}  // namespace rw
