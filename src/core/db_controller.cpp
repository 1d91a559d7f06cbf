#include "core/db_controller.h"

#include "core/game_config.h"
#include "platform/engine/log.h"

void DBController::CustomAwake() {
    Initializing();
    Load();
    UpgradeVersion();
    ConvertData();
}

void DBController::ShopData(const ::ShopData& value) {
    if (&value != &shopData) shopData = value;
    Save(DBKey::SHOP_DATA, shopData);
}

void DBController::CheckDependency(const std::string& key,
                                   const std::function<void(const std::string&)>& onComplete) {
    if (!Store().HasKey(key) && onComplete) onComplete(key);
}

void DBController::Initializing() {
    CheckDependency(DBKey::IS_REVIEW, [this](auto&) { IS_REVIEW(false); });
    CheckDependency(DBKey::NUM_OF_SHOW_REVIEW, [this](auto&) { NUM_OF_SHOW_REVIEW(0); });
    CheckDependency(DBKey::GAMEPLAY_NUM, [this](auto&) { GAMEPLAY_NUM(0); });
    CheckDependency(DBKey::NUM_OF_KEY, [this](auto&) { NUM_OF_KEY(0); });
    CheckDependency(DBKey::SHOP_DATA, [this](auto&) { ShopData(::ShopData::Fresh()); });
    CheckDependency(DBKey::REAL_LEVEL, [this](auto&) { REAL_LEVEL(1); });
    CheckDependency(DBKey::FAKE_LEVEL, [this](auto&) { FAKE_LEVEL(1); });
    CheckDependency(DBKey::LEVEL_REWARD_PERCENT, [this](auto&) { LEVEL_REWARD_PERCENT(0); });
    CheckDependency(DBKey::IS_FIRST_TIME_PLAY, [this](auto&) { IS_FIRST_TIME_PLAY(true); });
    CheckDependency(DBKey::IS_CONVERT, [this](auto&) { IS_CONVERT(true); });
}

void DBController::Load() {
    const rw::PrefsStore& store = Store();
    isReview = store.GetInt(DBKey::IS_REVIEW) == 1;
    numOfShowReview = store.GetInt(DBKey::NUM_OF_SHOW_REVIEW);
    gameplayNum = store.GetInt(DBKey::GAMEPLAY_NUM);
    numOfKey = store.GetInt(DBKey::NUM_OF_KEY);

    // Only a change from outside the game can leave a text here that is not a record; keep
    // that text for inspection and go on with a fresh record rather than fail every reader.
    const std::string shopText = store.GetString(DBKey::SHOP_DATA);
    std::string error;
    ::ShopData parsed;
    if (rw::FromJsonText(shopText, parsed, &error)) {
        shopData = std::move(parsed);
    } else {
        rw::Log::Error("SHOP_DATA is not a valid skin record (" + error + "); kept as " +
                       DBKey::SHOP_DATA_CORRUPT + ", starting from a fresh record");
        Save(DBKey::SHOP_DATA_CORRUPT, shopText);
        ShopData(::ShopData::Fresh());
    }

    // The level scenes are MapLevel1..MapLevel15; any other number would load nothing.
    realLevel = store.GetInt(DBKey::REAL_LEVEL, 1);
    if (realLevel < 1 || realLevel > GameConfig::MAX_LEVEL) {
        rw::Log::Warning("REAL_LEVEL " + std::to_string(realLevel) + " is outside 1.." +
                         std::to_string(GameConfig::MAX_LEVEL) + "; using 1");
        REAL_LEVEL(1);
    }
    fakeLevel = store.GetInt(DBKey::FAKE_LEVEL, 1);
    levelRewardPercent = store.GetFloat(DBKey::LEVEL_REWARD_PERCENT);
    isFirstTimePlay = store.GetInt(DBKey::IS_FIRST_TIME_PLAY) == 1;
    _isConvert = store.GetInt(DBKey::IS_CONVERT) == 1;
}

void DBController::UpgradeVersion() {
    if (Store().HasKey(DBKey::SETTING_NEW_VER)) return;
    for (RankSkin& rank : shopData.ranks) {
        for (Skin& skin : rank.skins) {
            if (skin.adsWatched > 2) skin.adsWatched = GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET;
        }
    }
    ShopData(shopData);
    Save(DBKey::SETTING_NEW_VER, std::string(DBKey::SETTING_NEW_VER));
}

void DBController::ConvertData() {
    if (!_isConvert) return;
    ::ShopData converted;
    for (const RankSkin& old : shopData.ranks) {
        RankSkin rank;
        rank.selectedSkin = old.selectedSkin;
        rank.skins = old.skins;
        while (static_cast<int>(rank.skins.size()) < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY) {
            rank.skins.push_back({static_cast<int>(rank.skins.size()), 0});
        }
        converted.ranks.push_back(std::move(rank));
    }
    ShopData(converted);
    IS_CONVERT(false);
}
