// The persistent store: first run, the one-time upgrades, restarts and damaged values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/db_controller.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "platform/engine/engine.h"

using rw::test::LogCapture;

namespace {

// A store of the given file (or in memory), made the run's store.
class DBControllerTest : public rw::test::WorldTest {
protected:
    // Creates the controller on a new object. The tests look at the store right after this
    // returns, without running a frame, so loading, defaults and upgrades all have to be finished
    // by the time AddComponent comes back.
    DBController& Start() {
        auto& object = engine.CreateObject("DB");
        auto& db = object.AddComponent<DBController>();
        return db;
    }
    // The record as it would be before either upgrade: skins 0..n-1 with the given counts.
    static std::string Record(int ranks, std::vector<int> adsWatched, int selected = 0) {
        // Every rank gets the same skins and the same choice, and a skin's position is also its
        // productId. Record(7, {5, 1, 2}, 2) gives seven ranks of three skins with ids 0, 1, 2 and
        // skin 2 selected.
        ShopData d;
        for (int r = 0; r < ranks; ++r) {
            RankSkin rank;
            rank.selectedSkin = selected;
            for (size_t i = 0; i < adsWatched.size(); ++i) rank.skins.push_back({static_cast<int>(i), adsWatched[i]});
            d.ranks.push_back(rank);
        }
        return rw::ToJsonText(d);
    }

    // The same store the controller reads, so whatever a test puts here before Start() is what the
    // controller finds as left by an earlier run.
    rw::PrefsStore& store = rw::PrefsStore::Prefs();  // the world's empty run store
};

TEST_F(DBControllerTest, FirstRunWritesEveryDefaultAndRunsBothUpgrades) {
    DBController& db = Start();

    // The whole key list is compared in order, so an extra key fails as well as a missing one.
    // That also shows that a first run leaves no _CORRUPT twin behind.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"1.0.0.12", "FAKE_LEVEL", "GAMEPLAY_NUM", "IS_CONVERT",
                                                      "IS_FIRST_TIME_PLAY", "IS_REVIEW", "LEVEL_REWARD_PERCENT",
                                                      "NUM_OF_KEY", "NUM_OF_SHOW_REVIEW", "REAL_LEVEL",
                                                      "SHOP_DATA"}));
    struct Int {
        const char* key;
        int value;
    };
    // The flags are kept as integers too: 0 for false, 1 for true.
    for (Int e : {Int{"IS_REVIEW", 0}, Int{"NUM_OF_SHOW_REVIEW", 0}, Int{"GAMEPLAY_NUM", 0}, Int{"NUM_OF_KEY", 0},
                  Int{"REAL_LEVEL", 1}, Int{"FAKE_LEVEL", 1}, Int{"IS_FIRST_TIME_PLAY", 1}, Int{"IS_CONVERT", 0}}) {
        EXPECT_EQ(store.KindOf(e.key), rw::PrefKind::Int) << e.key;
        // The fallback of -1 is none of the expected values, so a missing key cannot pass for a
        // stored 0.
        EXPECT_EQ(store.GetInt(e.key, -1), e.value) << e.key;
    }
    EXPECT_EQ(store.KindOf("LEVEL_REWARD_PERCENT"), rw::PrefKind::Float);
    EXPECT_EQ(store.GetFloat("LEVEL_REWARD_PERCENT", -1), 0.0f);
    // The upgrade marker holds its own key as its value.
    EXPECT_EQ(store.GetString("1.0.0.12"), "1.0.0.12");

    const std::string shop = store.GetString("SHOP_DATA");
    // rfind with start position 0 matches at the front of the text or not at all, so this is a
    // "starts with" check. It pins the field names and their order in the stored JSON, which a
    // comparison with ToJsonText alone would not notice.
    EXPECT_EQ(shop.rfind(R"({"ranks":[{"skins":[{"productId":0,"adsWatched":5},{"productId":1,"adsWatched":0},)", 0), 0u);
    EXPECT_EQ(shop, rw::ToJsonText(ShopData::Fresh()));
    ASSERT_EQ(db.ShopData().ranks.size(), 7u);
    for (const RankSkin& rank : db.ShopData().ranks) {
        ASSERT_EQ(rank.skins.size(), 5u);
        EXPECT_EQ(rank.selectedSkin, 0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rank.skins[i].productId, i);
            EXPECT_EQ(rank.skins[i].adsWatched, i == 0 ? 5 : 0);
        }
    }
    EXPECT_EQ(db.REAL_LEVEL(), 1);
    EXPECT_EQ(db.FAKE_LEVEL(), 1);
    EXPECT_FALSE(db.IS_CONVERT());
    EXPECT_TRUE(db.IS_FIRST_TIME_PLAY());
}

// A count above 2 becomes 5 and the others stay: {0, 2, 3, 7, 1} turns into {0, 2, 5, 5, 1}. So 2
// is the highest count left alone, and 7 comes down to 5.
TEST_F(DBControllerTest, VersionUpgradeUnlocksSkinsWithMoreThanTwoAdvertsOnce) {
    store.SetString("SHOP_DATA", Record(7, {0, 2, 3, 7, 1}));
    // The value the flag has once the conversion is done, as the conversion test below finds it,
    // so this test is about the version upgrade alone.
    store.SetInt("IS_CONVERT", 0);
    DBController& db = Start();
    for (const RankSkin& rank : db.ShopData().ranks) {
        std::vector<int> got;
        for (const Skin& s : rank.skins) got.push_back(s.adsWatched);
        EXPECT_EQ(got, (std::vector<int>{0, 2, 5, 5, 1}));
    }
    // The upgraded record must be written back as well as held in memory, or the marker would stop
    // the next start from repeating the work.
    EXPECT_EQ(store.GetString("SHOP_DATA"), rw::ToJsonText(db.ShopData()));
    EXPECT_EQ(store.GetString("1.0.0.12"), "1.0.0.12");

    // With the marker written, a later start leaves a count of 3 alone.
    db.ShopData().ranks[0].skins[1].adsWatched = 3;
    // The getter hands out the live record, so the line above changed memory only. Passing that
    // same record to the setter is what writes it to the store.
    db.ShopData(db.ShopData());
    // The first controller has to be gone before the second starts. The 3 read below then comes
    // from the store and not from the old component's memory.
    engine.DestroyImmediate(db.sceneObject());
    EXPECT_EQ(Start().ShopData().ranks[0].skins[1].adsWatched, 3);
}

// A record of three skins per rank is padded with ids 3 and 4 at zero adverts, while the counts 5,
// 1, 2 and the selected skin 2 stay as they were. IS_CONVERT is not in the store beforehand and
// reads 0 afterwards.
TEST_F(DBControllerTest, ConversionFillsEachRankToFiveSkinsAndKeepsRanksAndChoices) {
    store.SetString("SHOP_DATA", Record(7, {5, 1, 2}, 2));
    // With the marker already present the version upgrade has nothing to do, so the change seen
    // here is the conversion's.
    store.SetString("1.0.0.12", "1.0.0.12");
    DBController& db = Start();

    ASSERT_EQ(db.ShopData().ranks.size(), 7u);
    for (const RankSkin& rank : db.ShopData().ranks) {
        EXPECT_EQ(rank.selectedSkin, 2);
        ASSERT_EQ(rank.skins.size(), 5u);
        std::vector<std::pair<int, int>> got;
        for (const Skin& s : rank.skins) got.emplace_back(s.productId, s.adsWatched);
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 5}, {1, 1}, {2, 2}, {3, 0}, {4, 0}}));
    }
    EXPECT_EQ(store.GetInt("IS_CONVERT", -1), 0);
    EXPECT_EQ(store.GetString("SHOP_DATA"), rw::ToJsonText(db.ShopData()));
    // A record that is merely short of skins counts as an older form, not as damage, so no copy is
    // kept aside.
    EXPECT_FALSE(store.HasKey("SHOP_DATA_CORRUPT"));
}

// Each life of the app: its own engine and its own connection to the same file.
TEST(DBControllerRestartTest, ValuesSurviveARestartOfTheApp) {
    // Made outside the lambda, so the directory and its file last through both lives.
    const rw::test::TempDir dir("rw_db_restart");
    // One run of the app: open the file, make it the run's store, build an engine, run the body,
    // then take everything down in reverse. The ASSERT inside leaves the lambda only, not the
    // whole test.
    auto life = [&](auto&& body) {
        rw::PrefsStore file;
        ASSERT_TRUE(file.Open(dir / "prefs.db"));
        rw::PrefsStore::SetPrefs(&file);
        {
            // The inner block ends the engine and its components while the store is still open and
            // set, so anything written during teardown would still have a store to go to.
            rw::Engine engine;
            body(engine.CreateObject("DB").AddComponent<DBController>());
        }
        // Cleared before the local store is destroyed at the end of the lambda; otherwise the
        // shared pointer would be left pointing at a dead object.
        rw::PrefsStore::SetPrefs(nullptr);
    };
    life([](DBController& db) {
        db.NUM_OF_KEY(4);
        db.IS_REVIEW(true);
        db.LEVEL_REWARD_PERCENT(40.0f);
        // Changes the record in memory; without the setter call on the next line the choice would
        // not reach the file.
        db.ShopData().ranks[3].selectedSkin = 2;
        db.ShopData(db.ShopData());
    });
    life([](DBController& db) {
        EXPECT_EQ(db.NUM_OF_KEY(), 4);
        EXPECT_TRUE(db.IS_REVIEW());
        EXPECT_EQ(db.LEVEL_REWARD_PERCENT(), 40.0f);
        EXPECT_EQ(db.ShopData().ranks[3].selectedSkin, 2);
        EXPECT_FALSE(db.IS_CONVERT());
    });
}

// The first text breaks off in the middle of the JSON. The second is complete JSON with a string
// where selectedSkin needs a number. Both are kept word for word under the twin key with one error
// line, and the keys and displayed level beside them are untouched.
TEST_F(DBControllerTest, AnUnreadableSkinRecordIsKeptAsideAndReplacedByAFreshOne) {
    for (const std::string& bad : {std::string("{\"ranks\":[{\"skins\":"), std::string(R"({"ranks":[{"skins":[],"selectedSkin":"x"}]})")}) {
        // A new capture for each round, so the count of one error line below belongs to this text
        // alone.
        LogCapture log;
        // In the second round this replaces the fresh record left by the first, and the twin must
        // then hold the second text.
        store.SetString("SHOP_DATA", bad);
        store.SetInt("NUM_OF_KEY", 2);
        store.SetInt("FAKE_LEVEL", 9);
        DBController& db = Start();

        EXPECT_EQ(store.GetString("SHOP_DATA_CORRUPT"), bad);
        EXPECT_EQ(db.ShopData().ranks.size(), 7u);
        EXPECT_EQ(store.GetString("SHOP_DATA"), rw::ToJsonText(ShopData::Fresh()));
        EXPECT_EQ(log.Lines(rw::LogLevel::Error).size(), 1u);
        EXPECT_EQ(db.NUM_OF_KEY(), 2);
        EXPECT_EQ(db.FAKE_LEVEL(), 9);
        engine.DestroyImmediate(db.sceneObject());
    }
}

// Stores that another tool or a damaged disk changed after a player reached displayed level 52
// (scene level 7) with 4 keys and a few skins: what can be read is read, key by key; what
// cannot is kept aside under the key's _CORRUPT twin and replaced (the scene level found again
// from the displayed one where it can be), with a line saying so.
struct DamagedStoreCase {
    // Also used as the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    const char* sql;  // run on the closed file; nullptr: the file is cut to nothing
    // What the controller must report after loading. The undamaged store would give 52, 7 and 4.
    int fakeLevel, realLevel, keys;
    rw::LogLevel level;
    const char* message;  // nullptr: no warning and no error
    // Further checks for this case, run last; may be empty.
    std::function<void(DBController&, rw::PrefsStore&)> check;
};

// GoogleTest finds this by argument lookup because it shares the namespace of the type. Failures
// then show the case name instead of the raw bytes of the struct.
void PrintTo(const DamagedStoreCase& c, std::ostream* out) { *out << c.name; }

// The record of the player above, stored as its JSON text and changed by edit.
std::string PlayerRecord(const std::function<void(ShopData&)>& edit = nullptr) {
    // Starts from the fresh seven ranks of five skins, where the counts are 5 or 0. The single 4
    // set below is therefore the only "adsWatched":4 in the text, and the overflow case relies on
    // that to change one place.
    ShopData d = ShopData::Fresh();
    d.ranks[3].selectedSkin = 2;
    d.ranks[3].skins[2].adsWatched = 5;
    d.ranks[1].skins[3].adsWatched = 4;
    // Runs last, so it can bend the finished record in any way. An empty function tests as false
    // and is skipped.
    if (edit) edit(d);
    return rw::ToJsonText(d);
}

// The size is checked first, so the indexing after it cannot run past a record with fewer ranks.
bool HoldsThePlayersSkins(const ShopData& d) {
    return d.ranks.size() == 7 && d.ranks[3].selectedSkin == 2 && d.ranks[3].skins[2].adsWatched == 5 &&
           d.ranks[1].skins[3].adsWatched == 4;
}

// Turns text into an SQL string literal by doubling each single quote: it's becomes 'it''s'.
std::string Sql(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Five departures from the expected shape in one record, while ranks 1 and 3, which hold the
// player's skins, are left alone. The warning names the first four and counts the last, the
// selected skin 9, as "and 1 more".
const std::string kMisshapen = PlayerRecord([](ShopData& d) {
    d.ranks.pop_back();                        // 6 ranks
    d.ranks[0].skins.push_back({5, 5});        // 6 skins
    d.ranks[2].skins[4].adsWatched = -2;
    d.ranks[4].skins[1].adsWatched = 40;
    d.ranks[5].selectedSkin = 9;
});
// Must be defined before the table and stay unchanged, since the table keeps the pointer from its
// c_str(). Objects at namespace scope in one source file are initialised in the order they are
// written.
const std::string kMisshapenSql = "UPDATE prefs SET value = " + Sql(kMisshapen) + " WHERE key = 'SHOP_DATA'";

// Each row gives a name, the damage, the expected displayed level, scene level and keys, then the
// log level, a part of the message and extra checks. Where one level is unusable the other
// supplies it; in both_levels_unusable neither can, so both become 1.
const DamagedStoreCase kDamagedStores[] = {
    {"record_kept_as_bytes", "UPDATE prefs SET value = CAST(value AS BLOB) WHERE key = 'SHOP_DATA'", 52, 7, 4,
     rw::LogLevel::Warning, nullptr,
     [](DBController& db, rw::PrefsStore& store) {
         // Only the storage type changed, not the bytes, so the record reads as before, without a
         // log line or a twin.
         EXPECT_TRUE(HoldsThePlayersSkins(db.ShopData()));
         EXPECT_FALSE(store.HasKey("SHOP_DATA_CORRUPT"));
     }},
    {"row_of_an_unknown_kind",
     "PRAGMA ignore_check_constraints = 1; UPDATE prefs SET kind = 'integer' WHERE key = 'FAKE_LEVEL'", 52, 7, 4,
     rw::LogLevel::Error, "'FAKE_LEVEL' had the unknown kind 'integer'; carried over as int",
     [](DBController& db, rw::PrefsStore& store) {
         EXPECT_TRUE(HoldsThePlayersSkins(db.ShopData()));
         EXPECT_FALSE(store.movedAsideTo().empty());  // the file as it was
     }},
    {"numbers_as_text",
     "UPDATE prefs SET kind = 'text', value = '4' WHERE key = 'NUM_OF_KEY';"
     "UPDATE prefs SET value = '52' WHERE key = 'FAKE_LEVEL'",
     52, 7, 4, rw::LogLevel::Warning, "NUM_OF_KEY was not stored as an integer (the text \"4\"); read as 4",
     [](DBController&, rw::PrefsStore& store) {
         EXPECT_EQ(store.KindOf("NUM_OF_KEY"), rw::PrefKind::Int);  // stored again in its own form
         // The second statement changes the value alone and leaves the row's kind as it was; the
         // number must still read as 52.
         EXPECT_EQ(store.GetInt("FAKE_LEVEL"), 52);
     }},
    {"count_out_of_range", "UPDATE prefs SET value = 5000000000 WHERE key = 'GAMEPLAY_NUM'", 52, 7, 4,
     rw::LogLevel::Warning,
     "GAMEPLAY_NUM: the number 5000000000 is above 2147483647; kept as GAMEPLAY_NUM_CORRUPT, using 0",
     [](DBController& db, rw::PrefsStore& store) {
         EXPECT_EQ(db.GAMEPLAY_NUM(), 0);
         // The twin holds the number in full. It does not fit a 32-bit int, so it is read through
         // Get() and its 64-bit field, after checking that the entry is there.
         ASSERT_TRUE(store.Get("GAMEPLAY_NUM_CORRUPT"));
         EXPECT_EQ(store.Get("GAMEPLAY_NUM_CORRUPT")->integer, 5000000000LL);
     }},
    {"displayed_level_below_one", "UPDATE prefs SET value = -5 WHERE key = 'FAKE_LEVEL'", 7, 7, 4,
     rw::LogLevel::Warning, "FAKE_LEVEL: the number -5 is below 1; kept as FAKE_LEVEL_CORRUPT, using 7 (from REAL_LEVEL)",
     [](DBController&, rw::PrefsStore& store) {
         // The way back from scene to displayed level is not unique: 7, 22, 37 and 52 all play
         // scene 7. The repair therefore gives 7, not the lost 52.
         EXPECT_EQ(store.GetInt("FAKE_LEVEL_CORRUPT"), -5);
         EXPECT_EQ(store.GetInt("FAKE_LEVEL"), 7);
     }},
    {"keys_below_zero", "UPDATE prefs SET value = -3 WHERE key = 'NUM_OF_KEY'", 52, 7, 0, rw::LogLevel::Warning,
     "NUM_OF_KEY: the number -3 is below 0; kept as NUM_OF_KEY_CORRUPT, using 0",
     [](DBController&, rw::PrefsStore& store) {
         // No other key tells how many keys the player had, so the count falls back to 0 and the
         // bad number is kept in the twin.
         EXPECT_EQ(store.GetInt("NUM_OF_KEY_CORRUPT"), -3);
         EXPECT_EQ(store.GetInt("NUM_OF_KEY", -1), 0);
     }},
    {"scene_level_zero", "UPDATE prefs SET value = 0 WHERE key = 'REAL_LEVEL'", 52, 7, 4, rw::LogLevel::Warning,
     "REAL_LEVEL: the number 0 is below 1; kept as REAL_LEVEL_CORRUPT, using 7 (from FAKE_LEVEL)",
     [](DBController&, rw::PrefsStore& store) { EXPECT_EQ(store.GetInt("REAL_LEVEL"), 7); }},
    {"scene_level_negative", "UPDATE prefs SET value = -3 WHERE key = 'REAL_LEVEL'", 52, 7, 4, rw::LogLevel::Warning,
     "REAL_LEVEL: the number -3 is below 1; kept as REAL_LEVEL_CORRUPT, using 7 (from FAKE_LEVEL)",
     [](DBController&, rw::PrefsStore& store) { EXPECT_EQ(store.GetInt("REAL_LEVEL_CORRUPT"), -3); }},
    {"scene_level_past_the_last", "UPDATE prefs SET value = 16 WHERE key = 'REAL_LEVEL'", 52, 7, 4,
     rw::LogLevel::Warning, "REAL_LEVEL: the number 16 is above 15; kept as REAL_LEVEL_CORRUPT, using 7 (from FAKE_LEVEL)",
     [](DBController&, rw::PrefsStore& store) { EXPECT_EQ(store.GetInt("REAL_LEVEL"), 7); }},
    {"both_levels_unusable",
     "UPDATE prefs SET value = 'x' WHERE key = 'REAL_LEVEL'; UPDATE prefs SET value = 0 WHERE key = 'FAKE_LEVEL'", 1,
     1, 4, rw::LogLevel::Warning, "REAL_LEVEL: the text \"x\" is not a whole number; kept as REAL_LEVEL_CORRUPT, using 1",
     nullptr},
    {"empty_file", nullptr, 1, 1, 0, rw::LogLevel::Error, "is not a readable store (empty file); moved to",
     [](DBController& db, rw::PrefsStore& store) {
         // After an empty file the controller starts as on a first run: levels 1 and 1, no keys,
         // and rank 3 back on skin 0 instead of 2.
         EXPECT_EQ(db.ShopData().ranks[3].selectedSkin, 0);
         ASSERT_FALSE(store.movedAsideTo().empty());
         EXPECT_TRUE(std::filesystem::exists(store.movedAsideTo()));
     }},
    {"overflowing_number_in_the_record",
     "UPDATE prefs SET value = replace(value, '\"adsWatched\":4', '\"adsWatched\":1e999') WHERE key = 'SHOP_DATA'", 52,
     7, 4, rw::LogLevel::Error, "SHOP_DATA is not a valid skin record (",
     [](DBController& db, rw::PrefsStore& store) {
         // 1e999 is beyond the range of a double, so the whole record is refused and replaced by a
         // fresh one, unlike the misshapen record below, which is mended piece by piece.
         EXPECT_EQ(db.ShopData().ranks[3].selectedSkin, 0);
         EXPECT_NE(store.GetString("SHOP_DATA_CORRUPT").find("1e999"), std::string::npos);
         EXPECT_EQ(store.GetString("SHOP_DATA"), rw::ToJsonText(ShopData::Fresh()));
     }},
    {"record_of_another_shape", kMisshapenSql.c_str(), 52, 7, 4, rw::LogLevel::Warning,
     "SHOP_DATA is not a record of 7 ranks of 5 skins with 0 to 5 adverts each (6 ranks, ranks[0] has 6 skins, "
     "ranks[2].skins[4].adsWatched -2, ranks[4].skins[1].adsWatched 40 and 1 more); kept as SHOP_DATA_CORRUPT, mended",
     [](DBController& db, rw::PrefsStore& store) {
         // Mending brings each bad part to the nearest allowed form: -2 adverts become 0, 40
         // become 5, the sixth skin is dropped, the selected skin 9 goes back to 0, and the
         // seventh rank is added.
         const ShopData& d = db.ShopData();
         EXPECT_TRUE(HoldsThePlayersSkins(d));
         ASSERT_EQ(d.ranks.size(), 7u);
         for (const RankSkin& rank : d.ranks) EXPECT_EQ(rank.skins.size(), 5u);
         EXPECT_EQ(d.ranks[2].skins[4].adsWatched, 0);
         EXPECT_EQ(d.ranks[4].skins[1].adsWatched, 5);
         EXPECT_EQ(d.ranks[5].selectedSkin, 0);
         EXPECT_EQ(d.ranks[6].skins[0].adsWatched, 5);  // a rank that was missing starts fresh
         // The twin must hold the text from before mending, exactly, while SHOP_DATA holds the
         // mended record.
         EXPECT_EQ(store.GetString("SHOP_DATA_CORRUPT"), kMisshapen);
         EXPECT_EQ(store.GetString("SHOP_DATA"), rw::ToJsonText(d));
     }},
};

class DBControllerDamagedStoreTest : public ::testing::TestWithParam<DamagedStoreCase> {
protected:
    const rw::test::TempDir dir{"rw_db_damaged"};
    // Initialised from dir, so it has to be declared after it.
    const std::filesystem::path file = dir / "prefs.db";
};

// Saves a healthy store, damages the closed file, opens it again with a new controller and
// compares what is loaded with what is stored.
TEST_P(DBControllerDamagedStoreTest, ReadsWhatItCanAndKeepsTheRestAside) {
    const DamagedStoreCase& c = GetParam();
    {
        rw::PrefsStore first;  // in memory, then copied whole: a file's writes each wait for the disk
        ASSERT_TRUE(first.OpenInMemory());
        // Has to come before the controller is created, since the controller works on whatever
        // store is set as the run's store.
        rw::PrefsStore::SetPrefs(&first);
        rw::Engine engine;
        DBController& db = engine.CreateObject("DB").AddComponent<DBController>();
        db.FAKE_LEVEL(52);
        db.REAL_LEVEL(7);
        db.NUM_OF_KEY(4);
        db.GAMEPLAY_NUM(60);
        // Parses straight into the live record; the setter call after it does the saving.
        ASSERT_TRUE(rw::FromJsonText(PlayerRecord(), db.ShopData()));
        db.ShopData(db.ShopData());
        rw::PrefsStore::SetPrefs(nullptr);
        // The copy is made after the last setter call. The block then ends and takes the first
        // store and engine with it, before the damage is done.
        ASSERT_TRUE(first.Backup(file));
    }
    if (c.sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        char* error = nullptr;
        // sqlite3_exec runs several statements separated by semicolons, which the rows with two
        // changes need.
        EXPECT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        // The raw connection is closed before the store under test opens the file.
        sqlite3_close(raw);
    } else {
        std::filesystem::resize_file(file, 0);
    }

    // Created after the healthy run, so only lines from the reopening are judged.
    LogCapture log;
    rw::PrefsStore store;
    // Opening must succeed for every row, even the empty file; damage shows in the log and the
    // values, not as a failed open.
    ASSERT_TRUE(store.Open(file));
    rw::PrefsStore::SetPrefs(&store);
    rw::Engine engine;
    DBController& db = engine.CreateObject("DB").AddComponent<DBController>();
    // The controller has finished loading by now. Clearing the pointer here keeps it from
    // outliving the local store.
    rw::PrefsStore::SetPrefs(nullptr);

    EXPECT_EQ(db.FAKE_LEVEL(), c.fakeLevel);
    EXPECT_EQ(db.REAL_LEVEL(), c.realLevel);
    EXPECT_EQ(db.NUM_OF_KEY(), c.keys);
    EXPECT_EQ(store.GetInt("FAKE_LEVEL"), c.fakeLevel);  // what is used is what is stored
    EXPECT_EQ(store.GetInt("REAL_LEVEL"), c.realLevel);
    EXPECT_EQ(db.ShopData().ranks.size(), 7u);
    if (c.message) {
        // One line containing the text is enough; other lines may stand beside it, as when two
        // keys were damaged.
        EXPECT_THAT(log.Lines(c.level), ::testing::Contains(::testing::HasSubstr(c.message)))
            << ::testing::PrintToString(log.all());
    } else {
        EXPECT_TRUE(log.warnings().empty() && log.errors().empty()) << ::testing::PrintToString(log.all());
    }
    if (c.check) c.check(db, store);
}

INSTANTIATE_TEST_SUITE_P(Stores, DBControllerDamagedStoreTest, ::testing::ValuesIn(kDamagedStores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
