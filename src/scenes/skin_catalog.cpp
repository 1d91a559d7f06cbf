/*
 * Holds the clothing ranks and shop animations in memory, answers lookups by rank and skin index,
 * and replaces both from JSON. LoadFile reads a file and hands its content to Parse, which checks
 * everything into local copies and stores them only once the whole document has passed. Reset
 * fills in plain ranks instead. Loading reports failure through the returned message, where an
 * empty string means success.
 */
#include "scenes/skin_catalog.h"

#include <utility>

#include "platform/engine/json_fields.h"

namespace {

// The names are matched exactly, case included. The error texts in Parse repeat them by hand, so a
// new entry has to be added there too.
constexpr std::pair<const char*, rw::OutfitStyle> kStyles[] = {
    {"Tracksuit", rw::OutfitStyle::Tracksuit}, {"Casual", rw::OutfitStyle::Casual}, {"Sporty", rw::OutfitStyle::Sporty},
    {"Smart", rw::OutfitStyle::Smart},         {"Party", rw::OutfitStyle::Party},   {"Glamour", rw::OutfitStyle::Glamour},
    {"Gown", rw::OutfitStyle::Gown}};
constexpr std::pair<const char*, rw::OutfitPattern> kPatterns[] = {{"None", rw::OutfitPattern::None},
                                                                  {"Stripes", rw::OutfitPattern::Stripes},
                                                                  {"Dots", rw::OutfitPattern::Dots},
                                                                  {"Sparkle", rw::OutfitPattern::Sparkle}};
constexpr const char* kHairs[] = {rw::Models::kHairLong, rw::Models::kHairBun, rw::Models::kHairPonytail,
                                  rw::Models::kHairShort};
// The states a model of hers can play in the shop.
constexpr std::pair<const char*, AnimState> kShopStates[] = {
    {"Idle", AnimState::Idle},       {"Thinking", AnimState::Thinking},       {"Dancing", AnimState::Dancing},
    {"Sad", AnimState::Sad},         {"ButtShaking", AnimState::ButtShaking}, {"StandTop", AnimState::StandTop},
    {"Walking", AnimState::Walking}, {"JumpFlip", AnimState::JumpFlip}};

// A linear search by text. On a miss, out keeps whatever the caller put in it, so the result has
// to be checked before out is used.
template <class T, std::size_t N>
bool Lookup(const std::pair<const char*, T> (&table)[N], const std::string& name, T& out) {
    for (const auto& [key, value] : table) {
        if (name == key) {
            out = value;
            return true;
        }
    }
    return false;
}

// The separator goes in only once out holds something: "None" and "Dots" give "None, Dots", with
// no comma at either end.
std::string Names(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

}  // namespace

// Built on the first call and the same object from then on, so a load through one caller is seen
// by the others.
SkinCatalog& SkinCatalog::Shared() {
    static SkinCatalog catalog;
    return catalog;
}

// Rank names count from 1 while indices count from 0, so index 0 becomes "RANK 1". One animation
// is kept so that the list is not empty.
void SkinCatalog::Reset() {
    for (std::size_t r = 0; r < ranks_.size(); ++r) {
        ranks_[r] = SkinRank{};
        ranks_[r].name = "RANK " + std::to_string(r + 1);
    }
    shopAnimations_ = {AnimState::Idle};
}

// An index out of range gives a shared default look instead of failing. Otherwise the reference
// points into ranks_, so don't hold it across Reset or a load, which overwrite the ranks.
const SkinLook& SkinCatalog::Look(int rank, int skin) const {
    static const SkinLook plain;
    // The sign is tested before the cast, since a negative int would turn into a huge unsigned
    // index.
    if (rank < 0 || rank >= static_cast<int>(ranks_.size())) return plain;
    const auto& skins = ranks_[static_cast<std::size_t>(rank)].skins;
    if (skin < 0 || skin >= static_cast<int>(skins.size())) return plain;
    return skins[static_cast<std::size_t>(skin)];
}

const std::string& SkinCatalog::RankName(int rank) const {
    static const std::string none;
    if (rank < 0 || rank >= static_cast<int>(ranks_.size())) return none;
    return ranks_[static_cast<std::size_t>(rank)].name;
}

std::string SkinCatalog::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<rw::Json> json = rw::ReadJsonContent(file, kMaxFileBytes, error);
    if (!json) return error;
    // Writing the JSON back to text sends files through the same checks as text passed in
    // directly, and the file path becomes the source named in error messages.
    return Parse(json->dump(), file.string());
}

std::string SkinCatalog::Parse(std::string_view text, const std::string& source) {
    std::string error;
    std::optional<rw::Json> json = rw::ParseJsonContent(text, source, kMaxFileBytes, error);
    if (!json) return error;
    rw::JsonFields top(*json, source);
    const rw::Json* ranks = top.Take("ranks");
    const rw::Json* anims = top.Take("shopAnimations");
    if (!top.Finish()) return top.error();
    // The count must match exactly, because the loop below indexes this list once for each stored
    // rank.
    if (!ranks || !ranks->is_array() || ranks->size() != ranks_.size()) {
        return source + ": field \"ranks\": expected a list of " + std::to_string(ranks_.size()) + " clothing ranks";
    }
    // Every shop animation is a state her model has; none at all would leave the model nothing
    // to pick from.
    if (!anims || !anims->is_array() || anims->empty() || anims->size() > 32) {
        return source + ": field \"shopAnimations\": expected a list of 1 to 32 animation states";
    }
    std::vector<AnimState> states;
    for (std::size_t i = 0; i < anims->size(); ++i) {
        const rw::Json& a = (*anims)[i];
        AnimState state{};
        // The type is tested first, so a string is asked only of a string value. Accepted states
        // keep their order, and repeats are kept too.
        if (!a.is_string() || !Lookup(kShopStates, a.get<std::string>(), state)) {
            return source + ": field \"shopAnimations[" + std::to_string(i) +
                   "]\": expected one of Idle, Thinking, Dancing, Sad, ButtShaking, StandTop, Walking, JumpFlip";
        }
        states.push_back(state);
    }

    std::array<SkinRank, GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP> parsed{};
    for (std::size_t r = 0; r < parsed.size(); ++r) {
        const std::string at = "ranks[" + std::to_string(r) + "]";
        rw::JsonFields f((*ranks)[r], source, at);
        // The pattern starts as a valid name, so it passes the lookup if left untouched. An empty
        // style matches no entry and is rejected.
        std::string styleName, patternName = "None", hair;
        f.Read("name", parsed[r].name, 24).Read("style", styleName, 24).Read("pattern", patternName, 24).Read("hair", hair, 24);
        const rw::Json* skins = f.Take("skins");
        if (!f.Finish()) return f.error();
        rw::OutfitStyle style{};
        rw::OutfitPattern pattern{};
        if (parsed[r].name.empty()) return source + ": field \"" + at + ".name\": expected a name";
        if (!Lookup(kStyles, styleName, style)) {
            return source + ": field \"" + at + ".style\": expected one of " +
                   Names({"Tracksuit", "Casual", "Sporty", "Smart", "Party", "Glamour", "Gown"});
        }
        if (!Lookup(kPatterns, patternName, pattern)) {
            return source + ": field \"" + at + ".pattern\": expected one of " + Names({"None", "Stripes", "Dots", "Sparkle"});
        }
        bool knownHair = false;
        for (const char* h : kHairs) knownHair = knownHair || hair == h;
        if (!knownHair) {
            return source + ": field \"" + at + ".hair\": expected one of " +
                   Names({rw::Models::kHairLong, rw::Models::kHairBun, rw::Models::kHairPonytail, rw::Models::kHairShort});
        }
        if (!skins || !skins->is_array() || skins->size() != parsed[r].skins.size()) {
            return source + ": field \"" + at + ".skins\": expected a list of " + std::to_string(parsed[r].skins.size()) +
                   " skins";
        }
        // Style, pattern and hair shape belong to the rank and are copied into each of its skins;
        // only the colours are read per skin.
        for (std::size_t s = 0; s < parsed[r].skins.size(); ++s) {
            SkinLook& look = parsed[r].skins[s];
            look.style = style;
            look.pattern = pattern;
            look.hair = hair;
            rw::JsonFields c((*skins)[s], source, at + ".skins[" + std::to_string(s) + "]");
            c.ReadColor("top", look.top).ReadColor("bottom", look.bottom).ReadColor("accent", look.accent);
            // Must come after accent is read and before shoes is: it sets the starting shoe
            // colour, near white for the first rank and the skin's own accent for the others.
            look.shoes = r == 0 ? rw::vec4{0.95f, 0.95f, 0.97f, 1} : look.accent;
            c.ReadColor("shoes", look.shoes).ReadColor("hair", look.hairColor);
            if (!c.Finish()) return c.error();
        }
    }
    // Every return above leaves the members alone, so a bad last rank can't leave a half-replaced
    // catalogue. Keep new checks above this line.
    ranks_ = std::move(parsed);
    shopAnimations_ = std::move(states);
    return {};
}
