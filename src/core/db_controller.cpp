/*
 * Loads the saved progress into memory at start-up, replaces values it cannot use, and writes the
 * skin record back. CustomAwake's order matters: defaults go in first so that the reads find their
 * keys, Load then checks each value, and both upgrades rewrite the skin record before
 * CheckShopData judges its shape. The checks hand back a value or a text saying what is wrong, and
 * the loaders turn that text into a copy set aside, a log line and a replacement. The skin
 * record's text as read is carried from LoadShopData to CheckShopData.
 */
#include "core/db_controller.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "core/game_config.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"

namespace {

using Storage = rw::PrefValue::Storage;

// The value as a whole number, whatever form another tool gave it: an integer, a real with no
// fraction, or a text that is exactly a decimal number.
std::optional<long long> WholeNumber(const rw::PrefValue& v) {
    switch (v.storage) {
        case Storage::Integer: return v.integer;
        case Storage::Real:
            // The 9e18 limit is just under the largest long long, about 9.22e18, so the cast
            // cannot overflow. 12.0 gives 12, while 12.5, NaN and infinity give nothing.
            if (std::isfinite(v.real) && v.real == std::trunc(v.real) && std::fabs(v.real) < 9e18) {
                return static_cast<long long>(v.real);
            }
            return std::nullopt;
        case Storage::Text:
        case Storage::Blob: return rw::ParseWhole<long long>(rw::Trim(v.bytes));
        case Storage::Null: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> RealNumber(const rw::PrefValue& v) {
    std::optional<double> out;
    switch (v.storage) {
        case Storage::Integer: out = static_cast<double>(v.integer); break;
        case Storage::Real: out = v.real; break;
        case Storage::Text:
        case Storage::Blob: out = rw::ParseReal(rw::Trim(v.bytes)); break;
        case Storage::Null: break;
    }
    // NaN and infinity count as no number, so LoadReal treats them like an unreadable text.
    if (out && !std::isfinite(*out)) out.reset();
    return out;
}

std::string Number(double value) {
    char buffer[32];
    // Gives the shortest text that reads back as the same double. That is at most 24 characters,
    // so the buffer is large enough and the error code needs no check.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The stored value as a message shows it.
std::string Shown(const rw::PrefValue& v) {
    switch (v.storage) {
        case Storage::Integer: return "the number " + std::to_string(v.integer);
        case Storage::Real: return "the number " + Number(v.real);
        case Storage::Text:
        case Storage::Blob: {
            std::string text = v.bytes.size() > 40 ? v.bytes.substr(0, 40) + "..." : v.bytes;
            return std::string(v.storage == Storage::Text ? "the text \"" : "the bytes \"") + text + "\"";
        }
        case Storage::Null: return "no value";
    }
    return "?";
}

}  // namespace

void DBController::CustomAwake() {
    Initializing();
    Load();
    UpgradeVersion();
    ConvertData();
    CheckShopData();
}

void DBController::ShopData(const ::ShopData& value) {
    // A caller may change the shared record in place and pass it back, as UpgradeVersion does.
    // Then there is nothing to copy, but the save below is still needed.
    if (&value != &shopData) shopData = value;
    Save(DBKey::SHOP_DATA, shopData);
}

void DBController::CheckDependency(const std::string& key,
                                   const std::function<void(const std::string&)>& onComplete) {
    // Tests only that the key exists. A key with an unusable value is left as it is for Load to
    // judge.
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
    // Starts as true, so ConvertData also runs once on a new store and then clears it.
    CheckDependency(DBKey::IS_CONVERT, [this](auto&) { IS_CONVERT(true); });
}

// Each key on its own: one that cannot be used is kept aside and replaced, and the rest are
// read as they are.
void DBController::Load() {
    isReview = LoadBool(DBKey::IS_REVIEW, false);
    numOfShowReview = LoadCount(DBKey::NUM_OF_SHOW_REVIEW);
    gameplayNum = LoadCount(DBKey::GAMEPLAY_NUM);
    numOfKey = LoadCount(DBKey::NUM_OF_KEY);
    LoadShopData();
    LoadLevels();
    levelRewardPercent = LoadReal(DBKey::LEVEL_REWARD_PERCENT, 0);
    isFirstTimePlay = LoadBool(DBKey::IS_FIRST_TIME_PLAY, true);
    _isConvert = LoadBool(DBKey::IS_CONVERT, true);
}

// There are three outcomes: a value, a problem, or neither when the key is absent. In the last
// case callers use their default and write nothing. Both limits must fit in an int, because the
// result is cast to one.
DBController::Checked<int> DBController::CheckWhole(const char* key, long long min, long long max) {
    const std::optional<rw::PrefValue> raw = Store().Get(key);
    if (!raw) return {};  // the default could not be written: the store has said why
    const std::optional<long long> n = WholeNumber(*raw);
    if (!n) return {std::nullopt, Shown(*raw) + " is not a whole number"};
    if (*n < min) return {std::nullopt, Shown(*raw) + " is below " + std::to_string(min)};
    if (*n > max) return {std::nullopt, Shown(*raw) + " is above " + std::to_string(max)};
    // A usable number in another form is written back as an integer, so the warning does not
    // return at the next start. The text "7", for example, is read as 7 and stored as the integer
    // 7.
    if (raw->kind != rw::PrefKind::Int || raw->storage != Storage::Integer) {
        rw::Log::Warning(std::string(key) + " was not stored as an integer (" + Shown(*raw) + "); read as " +
                         std::to_string(*n));
        Store().SetInt(key, static_cast<int>(*n));
    }
    return {static_cast<int>(*n), ""};
}

// Call this before saving the replacement, or the copy would hold the new value instead of the bad
// one. It writes nothing to key itself; replacement is only wording for the log.
void DBController::KeepAside(const char* key, const std::string& problem, const std::string& replacement) {
    const std::string aside = DBKey::KeptAside(key);
    Store().CopyKey(key, aside);
    rw::Log::Warning(std::string(key) + ": " + problem + "; kept as " + aside + ", using " + replacement);
}

int DBController::LoadCount(const char* key) {
    Checked<int> c = CheckWhole(key, 0, INT_MAX);
    if (c.value) return *c.value;
    if (!c.problem.empty()) {
        KeepAside(key, c.problem, "0");
        Save(key, 0);
    }
    return 0;
}

bool DBController::LoadBool(const char* key, bool fallback) {
    Checked<int> c = CheckWhole(key, INT_MIN, INT_MAX);
    // The limits span the whole int range, so a number other than 1 is no problem: 2 reads as
    // false and stays stored as 2.
    if (c.value) return *c.value == 1;
    if (!c.problem.empty()) {
        KeepAside(key, c.problem, fallback ? "true" : "false");
        Save(key, fallback);
    }
    return fallback;
}

float DBController::LoadReal(const char* key, float fallback) {
    const std::optional<rw::PrefValue> raw = Store().Get(key);
    if (!raw) return fallback;
    const std::optional<double> v = RealNumber(*raw);
    // Tested as a double, before narrowing: 1e39 is a finite double but too large for a float, so
    // it is set aside like a text that is no number.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) {
        KeepAside(key, Shown(*raw) + " is not a number", Number(fallback));
        Save(key, fallback);
        return fallback;
    }
    // A float key whose value is held as an integer, such as 50 for 50.0, is in order. A readable
    // text is rewritten as a float below.
    const bool clean = raw->kind == rw::PrefKind::Float &&
                       (raw->storage == Storage::Real || raw->storage == Storage::Integer);
    if (!clean) {
        rw::Log::Warning(std::string(key) + " was not stored as a number (" + Shown(*raw) + "); read as " +
                         Number(*v));
        Store().SetFloat(key, static_cast<float>(*v));
    }
    return static_cast<float>(*v);
}

void DBController::LoadShopData() {
    const std::optional<rw::PrefValue> raw = Store().Get(DBKey::SHOP_DATA);
    // Kept even if the text parses, since CheckShopData may still find the wrong number of ranks
    // or skins in it.
    shopTextAsLoaded = Store().GetString(DBKey::SHOP_DATA);
    // Only a change from outside the game can leave a text here that is not a record; keep
    // that text for inspection and go on with a fresh record rather than fail every reader.
    // Whatever the JSON reader throws is such a text too: the other keys must still be read.
    std::string error;
    ::ShopData parsed;
    bool ok = false;
    if (raw && raw->kind != rw::PrefKind::Text) {
        error = "stored as " + Shown(*raw);
    } else {
        try {
            ok = rw::FromJsonText(shopTextAsLoaded, parsed, &error);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (ok) {
        shopData = std::move(parsed);
        return;
    }
    rw::Log::Error("SHOP_DATA is not a valid skin record (" + error + "); kept as " + DBKey::SHOP_DATA_CORRUPT +
                   ", starting from a fresh record");
    // Copied before the fresh record is saved over the same key.
    Store().CopyKey(DBKey::SHOP_DATA, DBKey::SHOP_DATA_CORRUPT);
    shopTextAsLoaded.clear();
    ShopData(::ShopData::Fresh());
}

// The two numbers move together, the scene level being ((displayed level - 1) mod MAX_LEVEL)
// + 1, so one that cannot be used is found again from the other.
void DBController::LoadLevels() {
    const Checked<int> real = CheckWhole(DBKey::REAL_LEVEL, 1, GameConfig::MAX_LEVEL);
    const Checked<int> fake = CheckWhole(DBKey::FAKE_LEVEL, 1, INT_MAX);
    // Without the displayed level, the lowest one that shows this scene level.
    fakeLevel = fake.value.value_or(real.value.value_or(1));
    // fakeLevel is settled first and is at least 1, so the remainder is never negative and the
    // result lies in 1 to MAX_LEVEL. If MAX_LEVEL were 30, a displayed level of 65 would give 64 %
    // 30 + 1 = 5. With neither number usable both become 1; with both usable they are kept as they
    // are, without being compared.
    realLevel = real.value.value_or((fakeLevel - 1) % GameConfig::MAX_LEVEL + 1);
    if (!fake.value && !fake.problem.empty()) {
        KeepAside(DBKey::FAKE_LEVEL, fake.problem,
                  std::to_string(fakeLevel) + (real.value ? " (from REAL_LEVEL)" : ""));
        FAKE_LEVEL(fakeLevel);
    }
    if (!real.value && !real.problem.empty()) {
        KeepAside(DBKey::REAL_LEVEL, real.problem,
                  std::to_string(realLevel) + (fake.value ? " (from FAKE_LEVEL)" : ""));
        REAL_LEVEL(realLevel);
    }
}

void DBController::UpgradeVersion() {
    // The key's presence marks the upgrade as done. It is written after the record, so a stop in
    // between repeats the upgrade, which changes nothing the second time.
    if (Store().HasKey(DBKey::SETTING_NEW_VER)) return;
    for (RankSkin& rank : shopData.ranks) {
        for (Skin& skin : rank.skins) {
            // More than 2 adverts now counts as fully unlocked: with 5 as the full count, 3
            // becomes 5 and 2 stays 2.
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
            // The size before the push is the new skin's index, so a rank of 3 gains skins 3 and 4
            // with no adverts watched. Longer ranks pass through unchanged and are cut in
            // CheckShopData.
            rank.skins.push_back({static_cast<int>(rank.skins.size()), 0});
        }
        converted.ranks.push_back(std::move(rank));
    }
    // The record is stored before the flag is cleared. A stop in between repeats the conversion,
    // which adds nothing to ranks already filled.
    ShopData(converted);
    IS_CONVERT(false);
}

// Every reader takes the record as 7 ranks of 5 skins, each skin at its own index with 0 to 5
// adverts, one of them worn. After the upgrades, a record of another shape is mended rank by
// rank and skin by skin from a fresh one, keeping what fits, and the text it had is kept aside.
void DBController::CheckShopData() {
    constexpr int kRanks = GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP;
    constexpr int kSkins = GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY;
    constexpr int kOwned = GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET;
    // Must itself have kRanks ranks of kSkins skins, because it is indexed below without a check.
    const ::ShopData fresh = ::ShopData::Fresh();
    std::vector<std::string> problems;
    ::ShopData mended;
    if (static_cast<int>(shopData.ranks.size()) != kRanks) {
        problems.push_back(std::to_string(shopData.ranks.size()) + " ranks");
    }
    // Running to kRanks drops surplus ranks and takes missing ones from the fresh record.
    for (int r = 0; r < kRanks; ++r) {
        if (r >= static_cast<int>(shopData.ranks.size())) {
            mended.ranks.push_back(fresh.ranks[r]);
            continue;
        }
        RankSkin rank = shopData.ranks[r];
        const std::string at = "ranks[" + std::to_string(r) + "]";
        if (static_cast<int>(rank.skins.size()) != kSkins) {
            problems.push_back(at + " has " + std::to_string(rank.skins.size()) + " skins");
            // The min means this only ever cuts; a short rank is filled by the next loop, each
            // skin coming from the same index of the fresh rank.
            rank.skins.resize(std::min<size_t>(rank.skins.size(), kSkins));
            while (static_cast<int>(rank.skins.size()) < kSkins) rank.skins.push_back(fresh.ranks[r].skins[rank.skins.size()]);
        }
        for (int i = 0; i < kSkins; ++i) {
            Skin& skin = rank.skins[i];
            const std::string skinAt = at + ".skins[" + std::to_string(i) + "]";
            // The position decides, not the stored number: a skin at index 2 with productId 4
            // becomes 2 and keeps its adverts.
            if (skin.productId != i) {
                problems.push_back(skinAt + ".productId " + std::to_string(skin.productId));
                skin.productId = i;
            }
            if (skin.adsWatched < 0 || skin.adsWatched > kOwned) {
                problems.push_back(skinAt + ".adsWatched " + std::to_string(skin.adsWatched));
                // A negative count falls back to the fresh skin's count, and one above the limit
                // becomes the full count, so 9 gives 5 and the skin stays unlocked.
                skin.adsWatched = skin.adsWatched < 0 ? fresh.ranks[r].skins[i].adsWatched : kOwned;
            }
        }
        if (rank.selectedSkin < 0 || rank.selectedSkin >= kSkins) {
            problems.push_back(at + ".selectedSkin " + std::to_string(rank.selectedSkin));
            rank.selectedSkin = 0;
        }
        mended.ranks.push_back(std::move(rank));
    }
    // A record in order ends here, with nothing written or logged.
    if (problems.empty()) return;

    std::string list;
    // Names at most four problems; with six, the list ends in "and 2 more".
    for (size_t i = 0; i < problems.size() && i < 4; ++i) list += (i ? ", " : "") + problems[i];
    if (problems.size() > 4) list += " and " + std::to_string(problems.size() - 4) + " more";
    rw::Log::Warning("SHOP_DATA is not a record of " + std::to_string(kRanks) + " ranks of " + std::to_string(kSkins) +
                     " skins with 0 to " + std::to_string(kOwned) + " adverts each (" + list + "); kept as " +
                     DBKey::SHOP_DATA_CORRUPT + ", mended");
    // Saves the text from load time instead of copying the key, because the upgrades may have
    // rewritten SHOP_DATA since then.
    Save(DBKey::SHOP_DATA_CORRUPT, shopTextAsLoaded);
    ShopData(mended);
}
