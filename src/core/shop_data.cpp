/*
 * Builds the starting shop record rank by rank from the configured sizes.
 */
#include "core/shop_data.h"

#include "core/game_config.h"

ShopData ShopData::Fresh() {
    ShopData data;
    for (int rank = 0; rank < GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP; ++rank) {
        RankSkin r;
        for (int id = 0; id < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY; ++id) {
            // Skin 0 starts with the full unlock count, so it is owned without watching an advert;
            // the others start at 0.
            r.skins.push_back({id, id == 0 ? GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET : 0});
        }
        data.ranks.push_back(std::move(r));
    }
    return data;
}
