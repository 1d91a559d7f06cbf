#pragma once
// CardDataAsset: an authored record that names one skin by rank and index, with the card face
// and the cloth picture; shared by the level reward and the key cards. The rewardable skins
// (1..4 of every rank) each have an entry of their own, at ClothEntryIndex(rank, skin).
#include <optional>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "platform/engine/math.h"

struct ShopData;

enum class CardType { Empty = 0, Skin = 1 };

struct CardDataAsset {
    int beautyLevelId = 0;  // rank index in ShopData::ranks
    int skinOfLevel = 0;    // skin index in that rank
    CardType type = CardType::Empty;
    std::string sprite;      // the card face
    std::string shopSprite;  // the cloth picture of the level reward
    rw::vec4 tint{1, 1, 1, 1};  // the pictures' colour: the skin's own
};

namespace cloth {

// Skins 1..4 of each rank can be rewarded; skin 0 is free.
inline constexpr int kRewardablePerRank = GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY - 1;
inline constexpr int kEntries = GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP * kRewardablePerRank;  // 28

// One entry per rewardable skin, so no two skins share one.
constexpr int ClothEntryIndex(int rank, int skin) { return kRewardablePerRank * rank + (skin - 1); }

// The rewardable skins not yet owned, in walk order (rank by rank, skins 1..4), as entry
// indices; at most `limit`. A record of another shape reads its missing skins as owned.
std::vector<int> LockedEntries(const ShopData& data, int limit);

// The 28 entries in index order, each naming its own skin; face and cloth pictures by name.
std::vector<CardDataAsset> DefaultClothEntries();

// Why a list of entries cannot serve (an entry missing, or naming another skin than its
// index's); nothing when it is good.
std::optional<std::string> CheckClothEntries(const std::vector<CardDataAsset>& entries);

// The sprite names of a skin's card face and cloth picture.
std::string CardSprite(int rank, int skin);
std::string ClothSprite(int rank, int skin);

}  // namespace cloth
