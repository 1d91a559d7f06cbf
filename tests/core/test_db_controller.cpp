// The persistent store: first run, the one-time upgrades, restarts and damaged values.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "core/db_controller.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "platform/engine/engine.h"

using rw::test::LogCapture;

namespace {

// A store of the given file (or in memory), made the run's store.
class DBControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.OpenInMemory());
        rw::PrefsStore::SetPrefs(&store);
    }
    void TearDown() override { rw::PrefsStore::SetPrefs(nullptr); }

    DBController& Start() {
        auto& object = engine.CreateObject("DB");
        auto& db = object.AddComponent<DBController>();
        return db;
    }
    // The record as it would be before either upgrade: skins 0..n-1 with the given counts.
    static std::string Record(int ranks, std::vector<int> adsWatched, int selected = 0) {
        ShopData d;
        for (int r = 0; r < ranks; ++r) {
            RankSkin rank;
            rank.selectedSkin = selected;
            for (size_t i = 0; i < adsWatched.size(); ++i) rank.skins.push_back({static_cast<int>(i), adsWatched[i]});
            d.ranks.push_back(rank);
        }
        return rw::ToJsonText(d);
    }

    rw::PrefsStore store;
    rw::Engine engine;
};

TEST_F(DBControllerTest, FirstRunWritesEveryDefaultAndRunsBothUpgrades) {
    DBController& db = Start();

    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"1.0.0.12", "FAKE_LEVEL", "GAMEPLAY_NUM", "IS_CONVERT",
                                                      "IS_FIRST_TIME_PLAY", "IS_REVIEW", "LEVEL_REWARD_PERCENT",
                                                      "NUM_OF_KEY", "NUM_OF_SHOW_REVIEW", "REAL_LEVEL",
                                                      "SHOP_DATA"}));
    struct Int {
        const char* key;
        int value;
    };
    for (Int e : {Int{"IS_REVIEW", 0}, Int{"NUM_OF_SHOW_REVIEW", 0}, Int{"GAMEPLAY_NUM", 0}, Int{"NUM_OF_KEY", 0},
                  Int{"REAL_LEVEL", 1}, Int{"FAKE_LEVEL", 1}, Int{"IS_FIRST_TIME_PLAY", 1}, Int{"IS_CONVERT", 0}}) {
        EXPECT_EQ(store.KindOf(e.key), rw::PrefKind::Int) << e.key;
        EXPECT_EQ(store.GetInt(e.key, -1), e.value) << e.key;
    }
    EXPECT_EQ(store.KindOf("LEVEL_REWARD_PERCENT"), rw::PrefKind::Float);
    EXPECT_EQ(store.GetFloat("LEVEL_REWARD_PERCENT", -1), 0.0f);
    EXPECT_EQ(store.GetString("1.0.0.12"), "1.0.0.12");

    const std::string shop = store.GetString("SHOP_DATA");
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

TEST_F(DBControllerTest, VersionUpgradeUnlocksSkinsWithMoreThanTwoAdvertsOnce) {
    store.SetString("SHOP_DATA", Record(7, {0, 2, 3, 7, 1}));
    store.SetInt("IS_CONVERT", 0);
    DBController& db = Start();
    for (const RankSkin& rank : db.ShopData().ranks) {
        std::vector<int> got;
        for (const Skin& s : rank.skins) got.push_back(s.adsWatched);
        EXPECT_EQ(got, (std::vector<int>{0, 2, 5, 5, 1}));
    }
    EXPECT_EQ(store.GetString("SHOP_DATA"), rw::ToJsonText(db.ShopData()));
    EXPECT_EQ(store.GetString("1.0.0.12"), "1.0.0.12");

    // With the marker written, a later start leaves a count of 3 alone.
    db.ShopData().ranks[0].skins[1].adsWatched = 3;
    db.ShopData(db.ShopData());
    engine.DestroyImmediate(db.sceneObject());
    EXPECT_EQ(Start().ShopData().ranks[0].skins[1].adsWatched, 3);
}

TEST_F(DBControllerTest, ConversionFillsEachRankToFiveSkinsAndKeepsRanksAndChoices) {
    store.SetString("SHOP_DATA", Record(4, {5, 1, 2}, 2));
    store.SetString("1.0.0.12", "1.0.0.12");
    DBController& db = Start();

    ASSERT_EQ(db.ShopData().ranks.size(), 4u);
    for (const RankSkin& rank : db.ShopData().ranks) {
        EXPECT_EQ(rank.selectedSkin, 2);
        ASSERT_EQ(rank.skins.size(), 5u);
        std::vector<std::pair<int, int>> got;
        for (const Skin& s : rank.skins) got.emplace_back(s.productId, s.adsWatched);
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 5}, {1, 1}, {2, 2}, {3, 0}, {4, 0}}));
    }
    EXPECT_EQ(store.GetInt("IS_CONVERT", -1), 0);
    EXPECT_EQ(store.GetString("SHOP_DATA"), rw::ToJsonText(db.ShopData()));
}

// Each life of the app: its own engine and its own connection to the same file.
TEST(DBControllerRestartTest, ValuesSurviveARestartOfTheApp) {
    const rw::test::TempDir dir("rw_db_restart");
    auto life = [&](auto&& body) {
        rw::PrefsStore file;
        ASSERT_TRUE(file.Open(dir / "prefs.db"));
        rw::PrefsStore::SetPrefs(&file);
        {
            rw::Engine engine;
            body(engine.CreateObject("DB").AddComponent<DBController>());
        }
        rw::PrefsStore::SetPrefs(nullptr);
    };
    life([](DBController& db) {
        db.NUM_OF_KEY(4);
        db.IS_REVIEW(true);
        db.LEVEL_REWARD_PERCENT(40.0f);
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

TEST_F(DBControllerTest, ASceneLevelOutsideTheLevelScenesFallsBackToOne) {
    for (int stored : {0, -3, 16}) {
        LogCapture log;
        store.SetInt("REAL_LEVEL", stored);
        store.SetInt("FAKE_LEVEL", 52);
        DBController& db = Start();
        EXPECT_EQ(db.REAL_LEVEL(), 1) << stored;
        EXPECT_EQ(store.GetInt("REAL_LEVEL"), 1) << stored;
        EXPECT_EQ(db.FAKE_LEVEL(), 52) << stored;
        EXPECT_EQ(log.Lines(rw::LogLevel::Warning).size(), 1u) << stored;
        engine.DestroyImmediate(db.sceneObject());
    }
}

TEST_F(DBControllerTest, AnUnreadableSkinRecordIsKeptAsideAndReplacedByAFreshOne) {
    for (const std::string& bad : {std::string("{\"ranks\":[{\"skins\":"), std::string(R"({"ranks":[{"skins":[],"selectedSkin":"x"}]})")}) {
        LogCapture log;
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

}  // namespace
