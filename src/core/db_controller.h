#pragma once
// All progress that survives a restart. Reads come from memory; every property setter writes
// memory and the platform store at once. Persistent singleton of the boot scene.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "core/db_key.h"
#include "core/shop_data.h"
#include "core/singleton.h"
#include "platform/system/json_record.h"
#include "platform/system/prefs_store.h"

class DBController : public Utils::Singleton<DBController> {
public:
    // Writes the missing defaults, reads every key, runs the two one-time upgrades, and mends a
    // skin record of another shape. A stored value that cannot be used (written by another
    // tool, or damaged) is kept aside under DBKey::KeptAside(key) and replaced, with a line in
    // the log; the other keys are read as usual.
    void CustomAwake() override;

    // Properties: getter X(), setter X(value) writes through.
    bool IS_REVIEW() const { return isReview; }
    void IS_REVIEW(bool value) { isReview = value; Save(DBKey::IS_REVIEW, value); }
    int NUM_OF_SHOW_REVIEW() const { return numOfShowReview; }
    void NUM_OF_SHOW_REVIEW(int value) { numOfShowReview = value; Save(DBKey::NUM_OF_SHOW_REVIEW, value); }
    int GAMEPLAY_NUM() const { return gameplayNum; }
    void GAMEPLAY_NUM(int value) { gameplayNum = value; Save(DBKey::GAMEPLAY_NUM, value); }
    int NUM_OF_KEY() const { return numOfKey; }
    void NUM_OF_KEY(int value) { numOfKey = value; Save(DBKey::NUM_OF_KEY, value); }
    int REAL_LEVEL() const { return realLevel; }
    void REAL_LEVEL(int value) { realLevel = value; Save(DBKey::REAL_LEVEL, value); }
    int FAKE_LEVEL() const { return fakeLevel; }
    void FAKE_LEVEL(int value) { fakeLevel = value; Save(DBKey::FAKE_LEVEL, value); }
    float LEVEL_REWARD_PERCENT() const { return levelRewardPercent; }
    void LEVEL_REWARD_PERCENT(float value) { levelRewardPercent = value; Save(DBKey::LEVEL_REWARD_PERCENT, value); }
    bool IS_FIRST_TIME_PLAY() const { return isFirstTimePlay; }
    void IS_FIRST_TIME_PLAY(bool value) { isFirstTimePlay = value; Save(DBKey::IS_FIRST_TIME_PLAY, value); }
    bool IS_CONVERT() const { return _isConvert; }
    void IS_CONVERT(bool value) { _isConvert = value; Save(DBKey::IS_CONVERT, value); }
    // The shared record: change it in place, then hand it back here to store it.
    ::ShopData& ShopData() { return shopData; }
    void ShopData(const ::ShopData& value);

    // One key, encoded by the value's type: int, float and text as themselves, bool as 1/0,
    // any other record as its JSON text.
    template <class T>
    void Save(const std::string& key, const T& value);

    // Calls onComplete(key) when the store lacks key.
    void CheckDependency(const std::string& key, const std::function<void(const std::string&)>& onComplete);

    // Start-up steps, run by CustomAwake.
    void Initializing();
    void Load();
    void ConvertData();

    // Developer commands.
    void CM_CheetNumOfKey() { NUM_OF_KEY(3); }
    void CM_CheetFakeLevel() { FAKE_LEVEL(25); }

private:
    // A stored value checked: the value when it can be used; else, when there is one, what is
    // wrong with it.
    template <class T>
    struct Checked {
        std::optional<T> value;
        std::string problem;
    };

    void UpgradeVersion();
    void CheckShopData();
    void LoadShopData();
    void LoadLevels();
    Checked<int> CheckWhole(const char* key, long long min, long long max);
    int LoadCount(const char* key);
    bool LoadBool(const char* key, bool fallback);
    float LoadReal(const char* key, float fallback);
    void KeepAside(const char* key, const std::string& problem, const std::string& replacement);
    static rw::PrefsStore& Store() { return rw::PrefsStore::Prefs(); }

    // The skin record's text as read, kept aside if the record has to be mended.
    std::string shopTextAsLoaded;

    bool isReview = false;
    int numOfShowReview = 0;
    int gameplayNum = 0;
    int numOfKey = 0;
    ::ShopData shopData;
    int realLevel = 1;
    int fakeLevel = 1;
    float levelRewardPercent = 0;
    bool isFirstTimePlay = true;
    bool _isConvert = true;
};

template <class T>
void DBController::Save(const std::string& key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        Store().SetInt(key, value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, int>) {
        Store().SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        Store().SetFloat(key, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        Store().SetString(key, std::string_view(value));
    } else {
        Store().SetString(key, rw::ToJsonText(value));
    }
}
