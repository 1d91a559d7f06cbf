/*
 * Implements the level context's lookups and its forwarding to the result hubs. The end-line
 * multiplier comes from the player's beauty through a band table, and the skin check walks the
 * stored shop record. The win and fail calls record the result before opening their hub, and a
 * missing hub object costs a warning rather than a crash.
 */
#include "core/game_helper.h"

#include <stdexcept>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "core/game_controller_state.h"
#include "platform/engine/log.h"

IStory* GameHelper::GetEndStory(int index) const {
    if (index < 0 || index >= static_cast<int>(endStories.size())) throw std::out_of_range("Story index out of range.");
    return endStories[static_cast<size_t>(index)].Get();
}

int GameHelper::XTimesOfBeauty(int beauty) {
    // Upper bounds of the bands; uneven on purpose.
    static constexpr int kBandTop[] = {3, 6, 9, 13, 17, 19, 23, 27, 29};
    int multiplier = 1;
    // The first band whose top is not below the value wins: beauty 10 passes 3, 6 and 9, stops at
    // 13 and returns 4. Zero and negative values stop at the first band and return 1.
    for (int top : kBandTop) {
        if (beauty <= top) return multiplier;
        ++multiplier;
    }
    return multiplier;  // 30 and above: 10
}

int GameHelper::GetXTimesEOL() const {
    // Without a player the beauty counts as 0, which gives multiplier 1.
    const int beauty = playerInfo ? playerInfo->Info().beauty : 0;
    rw::Log::Info("Current Beauty:" + std::to_string(beauty));
    return XTimesOfBeauty(beauty);
}

void GameHelper::ShowWinHub() {
    if (hubs) {
        // Set only when there is a hub to open, so without one lastResult keeps its earlier value.
        GameControllerState::lastResult = "WIN";
        hubs->OpenWinHub();
    } else rw::Log::Warning("GameHelper: no hubs to open the win hub");
}

void GameHelper::ShowFailHub(float delay) { Invoke("CallFailHub", delay, [this] { CallFailHub(); }); }

void GameHelper::CallFailHub() {
    if (hubs) {
        GameControllerState::lastResult = "FAIL";
        hubs->OpenFailHub();
    } else rw::Log::Warning("GameHelper: no hubs to open the fail hub");
}

void GameHelper::ShowReviveHub() {
    if (hubs) hubs->OpenReviveHub();
    else rw::Log::Warning("GameHelper: no hubs to open the revive hub");
}

void GameHelper::OpenChooseStoryHub() {
    if (shooseStoryHub) shooseStoryHub->Open();
}

bool GameHelper::CheckIsAllSkinUnlocked() {
    DBController* db = DBController::Instance();
    if (!db) return false;
    const ShopData& data = db->ShopData();
    // A record with too few categories or skins counts as not fully unlocked; these size checks
    // also keep the indexing below in range.
    if (static_cast<int>(data.ranks.size()) < GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP) return false;
    for (int r = 0; r < GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP; ++r) {
        const auto& skins = data.ranks[static_cast<size_t>(r)].skins;
        if (static_cast<int>(skins.size()) < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY) return false;
        for (int s = 0; s < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY; ++s) {
            // A skin counts as owned once its adsWatched reaches the unlock count, so a single one
            // at 4 of 5 makes the whole answer false.
            if (skins[static_cast<size_t>(s)].adsWatched < GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET) return false;
        }
    }
    return true;
}

void GameHelper::Increase() {
    if (!playerInfo) return;
    PlayerInfo& info = playerInfo->Info();
    info.beauty += numOfBeautyIncrease;
    rw::Log::Info("Beauty " + std::to_string(info.beauty));
    info.weight += numOfWeightIncrease;
    rw::Log::Info("Weight" + std::to_string(info.weight));
}
