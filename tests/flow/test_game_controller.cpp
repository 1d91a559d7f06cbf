// The level flow: level start, the play and tap-to-play buttons, next level, replay, the shop,
// the upgrade and the revive, against a hand-built level scene and a stand-in player.
#include <gtest/gtest.h>

#include <cmath>

#include "core/event_dispatcher.h"
#include "core/game_controller_state.h"
#include "flow/flow_level.h"
#include "platform/engine/time.h"

namespace {

TEST_F(FlowTest, NextLevelWrapsTheSceneLevelAndStoresBothNumbers) {
    struct Case {
        int scene, displayed;
        int nextScene, nextDisplayed;
    };
    const Case cases[] = {
        {15, 15, 1, 16},  // the last scene wraps to the first, the displayed level goes on
        {15, 30, 1, 31},
        {3, 3, 4, 4},
        {14, 44, 15, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " displayed " << c.displayed);
        // Both numbers are set before the load, so scene 14 with displayed level 44 acts as a
        // player who has been through the scenes before.
        GameController::currentLevel = c.scene;
        LevelGame::LEVEL = c.displayed;
        LoadLevel(c.scene);
        // LoadLevel has logged its own scene. Clearing it makes the size of 1 below mean exactly
        // one load by NextLevel.
        loaded.clear();
        flow().NextLevel();
        engine.RunFrames(1);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0], LevelGame::SceneName(c.nextScene));
        EXPECT_EQ(GameController::currentLevel, c.nextScene);
        EXPECT_EQ(LevelGame::LEVEL, c.nextDisplayed);
        EXPECT_EQ(db().REAL_LEVEL(), c.nextScene);
        EXPECT_EQ(db().FAKE_LEVEL(), c.nextDisplayed);
        // Written through to the store at once.
        EXPECT_EQ(rw::PrefsStore::Prefs().GetInt(DBKey::REAL_LEVEL), c.nextScene);
        EXPECT_EQ(rw::PrefsStore::Prefs().GetInt(DBKey::FAKE_LEVEL), c.nextDisplayed);
        // ui() is asked again after the load, so this reads the label of the new level's HUD.
        EXPECT_EQ(ui().levelTxt->text, "LEVEL " + std::to_string(c.nextDisplayed));
    }
}

TEST_F(FlowTest, LevelStartResetsTheCountersAndClearsTheFailingReason) {
    LoadLevel(1);
    // Set after the load, because a level start would wipe them; the replay below is the start
    // under test.
    GameController::cucumber = 3;
    GameController::hamburger = 4;
    GameController::mud = 1;
    GameController::lipStick = 2;
    GameController::key = 5;
    GameController::upgradeStyle = 1;
    GameController::startTime = 12;
    GameController::gamePlayNum = 7;
    GameController::openShopTime = 40;
    GameController::failingReason = "DEAD_MATTRESS";

    flow().Replay();
    engine.RunFrames(1);
    for (int counter : {GameController::cucumber, GameController::hamburger, GameController::mud,
                        GameController::lipStick, GameController::key, GameController::upgradeStyle,
                        GameController::startTime}) {
        EXPECT_EQ(counter, 0);
    }
    // A fail in this level that no obstacle explains must not report the last level's obstacle.
    EXPECT_EQ(GameController::failingReason, "");
    // These two run on across levels, so a level start must leave their 7 and 40 alone.
    EXPECT_EQ(GameController::gamePlayNum, 7);
    EXPECT_EQ(GameController::openShopTime, 40);
    // The statics are the shared ones the player and the track write.
    EXPECT_EQ(&GameController::cucumber, &GameControllerState::cucumber);
}

TEST_F(FlowTest, LevelBarAdvancesOncePerNextLevelAndStaysAfterReplayAndShop) {
    LoadLevel(1);
    // The first start of a level counts as an advance too.
    EXPECT_EQ(bar->advanced, 1);
    EXPECT_TRUE(bar->shown);

    flow().Replay();
    engine.RunFrames(1);
    EXPECT_EQ(loaded.back(), "MapLevel1");
    EXPECT_EQ(bar->advanced, 1) << "a replay stays on the same level";
    EXPECT_EQ(GameController::currentLevel, 1);
    EXPECT_EQ(LevelGame::LEVEL, 1);

    flow().NextLevel();
    engine.RunFrames(1);
    EXPECT_EQ(bar->advanced, 2);

    flow().OpenShop();
    engine.RunFrames(1);
    EXPECT_EQ(loaded.back(), "Shop");
    EXPECT_FALSE(bar->shown);
    // Going to the shop marks the next level start as a restart. That is why the return below
    // leaves the count at 2, and that start then clears the mark.
    EXPECT_TRUE(GameController::IsRestartGame());
    LoadLevel(2);  // back from the shop
    EXPECT_EQ(bar->advanced, 2);
    EXPECT_FALSE(GameController::IsRestartGame());
}

TEST_F(FlowTest, UninitialisedBarKeepsTheRestartFlagAndAMissingCanvasIsSkipped) {
    // The bar is persistent, so it can be set before the level loads and read by that level's
    // start.
    bar->initialised = false;
    LoadLevel(1);
    flow().Replay();
    engine.RunFrames(1);
    EXPECT_EQ(bar->advanced, 0);
    // The mark is cleared only when a ready bar handles the start, so here it stays set.
    EXPECT_TRUE(GameController::IsRestartGame());
    EXPECT_TRUE(bar->shown);

    // This takes the level bar along, so bar must not be read from here on.
    engine.Destroy(GlobalCanvas::Instance()->sceneObject());
    // Lets the destruction take effect before the replay looks for the canvas.
    engine.RunFrames(1);
    flow().Replay();
    engine.RunFrames(1);
    // A controller here shows that the new level came up without a canvas.
    EXPECT_NE(GameController::Instance(), nullptr);
}

TEST_F(FlowTest, PlayShowsTapToPlayHalfASecondLaterAndTheTapStartsTheRun) {
    LoadLevel(1);
    // Long enough for the entrance to finish, so the checks can expect its exact end values.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(ui().playBtnTran->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(ui().logotran->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(ui().shopBtn->transform().localScale().x, 1);

    flow().OnPlayBtnClick();
    // 27 frames, then 6 more: the two checks sit at 0.45 s and 0.55 s, on either side of the half
    // second.
    Seconds(0.45f);
    EXPECT_FALSE(ui().tapToPlayBtn->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(ui().tapToPlayBtn->activeSelf());
    EXPECT_FLOAT_EQ(ui().playBtnTran->anchoredPosition().x, -2000);
    EXPECT_FLOAT_EQ(ui().logotran->anchoredPosition().x, 2000);
    EXPECT_FLOAT_EQ(ui().upgradeBtn->transform().localScale().x, 0);
    EXPECT_EQ(runner().state, PlayerState::Idle);

    // Adds up to about 2.17 s since the load, so the start time rounds to 2 and cannot be mistaken
    // for the reset value 0.
    Seconds(1.0f);
    const float now = rw::Time::time();
    flow().OnTapToPlay();
    // nearbyint sends halves to the even number by default, so 2.5 would give 2 and 3.5 would give
    // 4.
    EXPECT_EQ(GameController::startTime, static_cast<int>(std::nearbyint(now)));
    EXPECT_EQ(runner().state, PlayerState::Walking);
    EXPECT_EQ(runner().calls, std::vector<std::string>{"EnableFallingEvent"});
    EXPECT_TRUE(ui().weightBar->activeSelf());
    EXPECT_FALSE(ui().tapToPlayBtn->activeSelf());
}

TEST_F(FlowTest, UpgradeAsksForAnAdvertUntilBeautyPassesNine) {
    LoadLevel(1);
    runner().info.beauty = 0;
    // Each round earns 5, so beauty goes from 0 to 5 and then to 10, the first value here above
    // the limit of 9.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        flow().UpgradeBtn();
        ASSERT_EQ(ads->rewardedShows.size(), static_cast<size_t>(round));
        EarnReward();
        // Counted as soon as the reward arrives, before the beauty itself has risen.
        EXPECT_EQ(GameController::upgradeStyle, round);
        // Outlasts the half second that the stub waits before it adds the beauty.
        Seconds(0.7f);
        EXPECT_EQ(runner().info.beauty, 5 * round);
    }
    EXPECT_FALSE(ui().upgradeBtn->interactable()) << "beauty 10 turns the button off";

    // Calling the flow directly goes past the disabled button, so this tests the flow's own check
    // of beauty.
    flow().UpgradeBtn();
    EXPECT_EQ(ads->rewardedShows.size(), 2u) << "beauty above 9 asks for no advert";
}

TEST_F(FlowTest, UpgradeNotEarnedChangesNothing) {
    LoadLevel(1);
    flow().UpgradeBtn();
    // Hidden with no reward event before it means that the advert was closed early.
    adController->OnRewardedAdHiddenEvent("reward", rw::AdInfo{});
    // Time enough for an upgrade granted by mistake to show up.
    Seconds(1);
    EXPECT_EQ(GameController::upgradeStyle, 0);
    EXPECT_EQ(runner().info.beauty, 0);
    EXPECT_TRUE(ui().upgradeBtn->interactable());
}

TEST_F(FlowTest, ReviveReturnsToTheRevivePointOrItsFallback) {
    enum class Point { Set, SetThenGone, Never };
    struct Case {
        const char* name;
        Point point;
        rw::vec3 expected;
    };
    const rw::vec3 obstacle{1, 0, 40};
    const Case cases[] = {
        {"the obstacle's point", Point::Set, obstacle},
        {"the last point seen once it is gone", Point::SetThenGone, obstacle},
        {"the level start with none", Point::Never, playerStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel(1);
        if (c.point != Point::Never) {
            rw::SceneObject& point = engine.CreateObject("RevivePoint");
            point.transform().SetPosition(obstacle);
            helper().revivePoint = &point;
            // This frame lets the point be seen while it exists; without it the case where it is
            // gone would have no last position to fall back on.
            engine.RunFrames(1);
            if (c.point == Point::SetThenGone) {
                engine.Destroy(point);
                engine.RunFrames(1);
                // The handle must read as empty after the destruction, or the case would only
                // repeat the first one.
                ASSERT_FALSE(helper().revivePoint);
            }
        }
        // Far from each expected position, so a revive that moved nothing would fail.
        runner().transform().SetPosition({0, -20, 60});  // fell off
        runner().state = PlayerState::Dead;
        helper().ShowReviveHub();
        flow().OnReviveBtnClick();
        EarnReward();
        // Each case loads a new level and so a new runner, which is why one entry is expected
        // every time.
        ASSERT_EQ(runner().revivedAt.size(), 1u);
        EXPECT_EQ(runner().revivedAt[0], c.expected);
        EXPECT_EQ(runner().state, PlayerState::Idle);
    }
}

TEST_F(FlowTest, ReviveClosesTheHubWithoutFailingAndWaitsForATap) {
    LoadLevel(1);
    runner().info.weight = -4;  // a lost wall push
    runner().state = PlayerState::Dead;
    helper().ShowReviveHub();
    Seconds(0.6f);
    EXPECT_FALSE(ui().tapToPlayBtn->activeSelf());

    flow().OnReviveBtnClick();
    adController->OnRewardedAdHiddenEvent("reward", rw::AdInfo{});  // closed early: nothing
    EXPECT_TRUE(runner().revivedAt.empty());
    EXPECT_TRUE(ui().reviveHub->isShown());

    // EarnReward did not run for the advert closed above, so the next one is readied by hand.
    ads->rewardedReady = true;
    flow().OnReviveBtnClick();
    EarnReward();
    EXPECT_EQ(runner().info.weight, 0);
    EXPECT_EQ(ui().weightTxt->text, "0kg");
    EXPECT_TRUE(ui().tapToPlayBtn->activeSelf());
    Seconds(0.15f);
    EXPECT_EQ(runner().calls, std::vector<std::string>{"TurnOffIsJumping"});
    // Together with the 0.15 s above this passes the half second in which the hub shrinks.
    Seconds(0.5f);
    EXPECT_FALSE(ui().reviveHub->isShown());
    EXPECT_TRUE(runner().failPopups.empty()) << "a revive never opens the fail sequence";
    EXPECT_FLOAT_EQ(ui().weightAmount->fillAmount(), 0);

    flow().OnTapToPlay();
    EXPECT_EQ(runner().state, PlayerState::Walking);
}

TEST_F(FlowTest, LevelStartPlaysTheGameMusicAndLevelChangesStopTheFailSound) {
    // Started before the load on the persistent controller, so the level start has another music
    // to stop.
    sound->PlayMusic(SoundName::Music_Dance, true, 1);
    LoadLevel(1);
    rw::AudioSource* game = sound->MusicPlayer(SoundName::Music_GB);
    EXPECT_FALSE(sound->MusicPlayer(SoundName::Music_Dance)->isPlaying());
    EXPECT_TRUE(game->isPlaying());
    EXPECT_TRUE(game->loop);
    EXPECT_FLOAT_EQ(game->volume, 0.2f);

    for (bool next : {false, true}) {
        SCOPED_TRACE(next ? "next level" : "replay");
        // Started anew in each pass, as the pass before has stopped it.
        sound->PlaySound(SoundName::Sound_FailGame, false);
        if (next) flow().NextLevel();
        else flow().Replay();
        // Read before a frame runs, so the stop must come from the call itself and not from the
        // next level's start.
        EXPECT_FALSE(sound->SoundPlayer(SoundName::Sound_FailGame)->isPlaying());
        engine.RunFrames(1);
    }
}

TEST_F(FlowTest, TargetFrameRateIsSixty) {
    // Set to another value first, so the 60 can only come from the level start.
    rw::Time::SetTargetFrameRate(30);
    LoadLevel(1);
    EXPECT_EQ(rw::Time::targetFrameRate(), 60);
}

}  // namespace
