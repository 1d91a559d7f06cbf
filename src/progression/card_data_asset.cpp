/*
 * Maps the rewardable skins to a flat list of entries, four to a rank, and back to the shop record
 * that tells which are owned. The three loops walk ranks and skins in the same order as
 * ClothEntryIndex, so an index found by LockedEntries fits a table that was built by
 * DefaultClothEntries or passed CheckClothEntries.
 */
#include "progression/card_data_asset.h"

#include "core/shop_data.h"

namespace cloth {

std::vector<int> LockedEntries(const ShopData& data, int limit) {
    std::vector<int> found;
    for (int c = 0; c < GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP && static_cast<int>(found.size()) < limit; ++c) {
        if (c >= static_cast<int>(data.ranks.size())) break;
        const auto& skins = data.ranks[static_cast<size_t>(c)].skins;
        // Both loops test the limit, so the search ends at once when it is reached. With skins 2
        // and 4 of rank 0 and skin 1 of rank 1 locked, a limit of 3 gives 1, 3, 4.
        for (int s = 1; s < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY && static_cast<int>(found.size()) < limit;
             ++s) {
            if (s >= static_cast<int>(skins.size())) break;
            if (skins[static_cast<size_t>(s)].adsWatched < GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET) {
                found.push_back(ClothEntryIndex(c, s));
            }
        }
    }
    return found;
}

std::string CardSprite(int rank, int skin) { return "card_dress_" + std::to_string(rank) + "_" + std::to_string(skin); }
std::string ClothSprite(int rank, int skin) {
    return "reward_dress_" + std::to_string(rank) + "_" + std::to_string(skin);
}

std::vector<CardDataAsset> DefaultClothEntries() {
    std::vector<CardDataAsset> entries;
    for (int c = 0; c < GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP; ++c) {
        for (int s = 1; s < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY; ++s) {
            // The tint is not listed and keeps its default of white.
            entries.push_back({c, s, CardType::Skin, CardSprite(c, s), ClothSprite(c, s)});
        }
    }
    return entries;
}

std::optional<std::string> CheckClothEntries(const std::vector<CardDataAsset>& entries) {
    // The size is checked first because the loops below index without a bounds check. Entries
    // beyond the expected count are not looked at.
    if (static_cast<int>(entries.size()) < kEntries) {
        return "expected " + std::to_string(kEntries) + " cloth entries, found " + std::to_string(entries.size());
    }
    for (int c = 0; c < GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP; ++c) {
        for (int s = 1; s < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY; ++s) {
            const CardDataAsset& e = entries[static_cast<size_t>(ClothEntryIndex(c, s))];
            // Entry 6, for example, must name rank 1, skin 3. Sprites and tint are not compared,
            // and the first mismatch ends the check.
            if (e.beautyLevelId != c || e.skinOfLevel != s || e.type != CardType::Skin) {
                return "cloth entry " + std::to_string(ClothEntryIndex(c, s)) + " should name skin " +
                       std::to_string(s) + " of rank " + std::to_string(c);
            }
        }
    }
    return std::nullopt;
}

}  // namespace cloth
