#pragma once
// The stored record of skin ownership: clothing ranks of skins, and the skin worn per rank.
#include <string>
#include <vector>

#include "platform/system/json_record.h"

struct Skin {
    int productId = 0;   // index within its rank
    int adsWatched = 0;  // owned once this reaches GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET
};
RW_JSON_RECORD(Skin, productId, adsWatched)

struct RankSkin {
    std::vector<Skin> skins;  // index = productId
    int selectedSkin = 0;     // the skin worn for this rank
};
RW_JSON_RECORD(RankSkin, skins, selectedSkin)

struct ShopData {
    std::vector<RankSkin> ranks;  // index = clothing rank

    // 7 ranks of 5 skins, skin 0 of each owned, skin 0 worn.
    static ShopData Fresh();
};
RW_JSON_RECORD(ShopData, ranks)
