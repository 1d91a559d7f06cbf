#pragma once
// SkinCatalog: the 35 skins as content (data/skins.json): for each of the seven clothing ranks
// its name and the cut, pattern and hair of its outfit, and for each of its five skins the
// colours; and the animations the shop's stand model plays. Read once at start; a file that
// cannot be used is refused whole with a message naming the file and the field, and plain
// grey outfits stand in.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_config.h"
#include "core/player_types.h"
#include "platform/engine/math.h"
#include "platform/render/skinned_mesh_renderer.h"

struct SkinLook {
    rw::OutfitStyle style = rw::OutfitStyle::Tracksuit;
    rw::OutfitPattern pattern = rw::OutfitPattern::None;
    std::string hair = rw::Models::kHairPonytail;
    rw::vec4 top{0.62f, 0.62f, 0.66f, 1};
    rw::vec4 bottom{0.55f, 0.55f, 0.60f, 1};
    rw::vec4 accent{1, 1, 1, 1};
    rw::vec4 shoes{0.95f, 0.95f, 0.97f, 1};
    rw::vec4 hairColor{0.35f, 0.21f, 0.13f, 1};
};

struct SkinRank {
    std::string name;
    std::array<SkinLook, GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY> skins{};
};

class SkinCatalog {
public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    SkinCatalog() { Reset(); }
    static SkinCatalog& Shared();

    // Empty when the file was used; else the message, and the catalog is unchanged.
    std::string LoadFile(const std::filesystem::path& file);
    std::string Parse(std::string_view text, const std::string& source);
    // Plain grey outfits, rank names "RANK n", the shop model idling (tests, a missing file).
    void Reset();

    const SkinLook& Look(int rank, int skin) const;
    const std::string& RankName(int rank) const;
    const std::vector<AnimState>& ShopAnimations() const { return shopAnimations_; }

private:
    std::array<SkinRank, GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP> ranks_{};
    std::vector<AnimState> shopAnimations_;
};
