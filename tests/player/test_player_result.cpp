// The win and fail sequences: key cards, level reward, play count, analytics, review prompt.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_controller_state.h"
#include "core/level_game.h"
#include "platform/services/services.h"
#include "player/player_fixture.h"
#include "services/fake_services.h"
#include "services/in_app_review_controller.h"

namespace player_test {
namespace {

// Runs the end-of-level sequences against fakes and checks the order of the hubs, the delays, the
// play counters and the analytics events. A win may open the key cards, then shows the level
// reward and then the win hub; a fail goes to the fail hub. Each finished play is counted and
// reported, and may ask for a review. This review service counts the requests and hands out tasks
// that no test completes, so the sequences are also shown to go on while a request is pending.
class CountingReview : public rw::ReviewService {
public:
    rw::Task<rw::ReviewInfo> RequestReviewFlow() override {
        ++requests;
        return source.task();
    }
    rw::Task<void> LaunchReviewFlow(const rw::ReviewInfo&) override { return launch.task(); }
    int requests = 0;
    rw::TaskSource<rw::ReviewInfo> source;
    rw::TaskSource<void> launch;
};

class PlayerResultTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The fakes are registered before the review controller and the player are created, so
        // both find them from their first frame.
        rw::Services::SetAnalytics(analytics);
        rw::Services::SetReview(review);
        engine.CreateObject("Review").AddComponent<InAppReviewController>();
        MakeTestPlayer();
        engine.RunFrames(1);
        // Sounds from the start are stopped, so that a later Playing check sees only what the
        // result sequence started.
        StopSounds();
    }
    // Tells two cases apart: nullopt means the parameter was sent without a value, and "(missing)"
    // means it was not sent at all. LEVEL_MODE in the first win test relies on this.
    std::optional<std::string> Param(const RecordedEvent& e, const std::string& name) {
        for (auto& [n, v] : e.params) {
            if (n == name) return v;
        }
        return "(missing)";
    }
    void UnlockEverySkin() {
        for (auto& rank : db->ShopData().ranks) {
            for (auto& s : rank.skins) s.adsWatched = 5;
        }
    }
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<CountingReview> review = std::make_shared<CountingReview>();
};

// A play is due when it equals the first count, or lies a whole number of repeats after it: with 3
// and 2, play 7 is due (4 / 2) and play 8 is not. A repeat of 0 asks only at the first count, and
// -1 asks at every play tried, even before it.
TEST(PlayerReviewRule, PlayCountsThatAskForAReview) {
    struct Case {
        int64_t play, first, again;
        bool due;
    };
    for (const Case& c : {Case{3, 3, 6, true}, Case{4, 3, 6, false}, Case{9, 3, 6, true}, Case{1, 3, 6, false},
                          Case{3, 3, 0, true}, Case{9, 3, 0, false}, Case{5, 3, -1, true}, Case{1, 3, -1, true},
                          Case{7, 3, 2, true}, Case{8, 3, 2, false}}) {
        EXPECT_EQ(PlayerController::ReviewDue(c.play, c.first, c.again), c.due)
            << c.play << " " << c.first << " " << c.again;
    }
}

TEST_F(PlayerResultTest, AWinWithFewKeysGoesStraightOnAfterTheStorysDelay) {
    db->NUM_OF_KEY(2);
    player->info = {.energy = 10, .weight = 64, .beauty = 17};
    GameControllerState::hamburger = 4;
    GameControllerState::key = 2;
    LevelGame::LEVEL = 52;
    player->ShowWinPopup(4, false);
    // The first-time flag is cleared as soon as the popup is requested, not after the delay.
    EXPECT_FALSE(db->IS_FIRST_TIME_PLAY());
    Seconds(3.9f);
    EXPECT_TRUE(hubs->events.empty());
    Seconds(0.2f);
    EXPECT_EQ(hubs->events, (std::vector<std::string>{"reward", "win"}));
    EXPECT_TRUE(Playing(SoundName::Sound_WinGame));
    EXPECT_EQ(GameControllerState::gamePlayNum, 1);
    EXPECT_EQ(db->GAMEPLAY_NUM(), 1);
    EXPECT_EQ(analytics->Named("INTER_ENDGAME").size(), 1u);
    auto level = analytics->Named("LEVEL_LENGTH");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(Param(level[0], "LEVEL_STATUS"), "FINISH");
    EXPECT_EQ(Param(level[0], "LEVEL_UP"), "52");
    EXPECT_EQ(Param(level[0], "LEVEL_BEAUTY"), "17");
    EXPECT_EQ(Param(level[0], "LEVEL_SHAPE"), "64");
    EXPECT_EQ(Param(level[0], "LEVEL_MODE"), std::nullopt);
    EXPECT_EQ(Param(level[0], "HAMBURGER"), "4");
    EXPECT_EQ(Param(level[0], "KEY"), "2");
    // The length is sent as whole seconds. The check rounds in the same way, so the fraction of a
    // second run since the event does not upset it.
    EXPECT_EQ(Param(level[0], "LEVEL_LENGTH"), std::to_string(static_cast<int>(std::nearbyint(rw::Time::time()))));
}

TEST_F(PlayerResultTest, ThreeKeysAndALockedSkinOpenTheKeyCardsFirst) {
    db->NUM_OF_KEY(3);
    hubs->hasKeySystem = true;
    player->ShowWinPopup(2, false);
    Seconds(2.1f);
    EXPECT_EQ(hubs->events, std::vector<std::string>{"keys"});
    Seconds(2);
    EXPECT_EQ(hubs->Count("win"), 0);
    // The three keys are still in the database, so it is the true argument that keeps the cards
    // from opening a second time. The new delay of 1 second counts from this call.
    player->ShowWinPopup(1, true);  // the cards closed
    Seconds(0.9f);
    EXPECT_EQ(hubs->Count("reward"), 0);
    Seconds(0.2f);
    EXPECT_EQ(hubs->events, (std::vector<std::string>{"keys", "reward", "win"}));
}

// The key cards are still asked for, but with no key system to show them the sequence goes on by
// itself, without a second delay.
TEST_F(PlayerResultTest, WithoutKeyCardsInTheLevelTheWinStillReachesItsHub) {
    db->NUM_OF_KEY(3);
    player->ShowWinPopup(1, false);
    Seconds(1.1f);
    EXPECT_EQ(hubs->events, (std::vector<std::string>{"keys", "reward", "win"}));
}

TEST_F(PlayerResultTest, EverySkinOwnedSkipsTheKeyCards) {
    db->NUM_OF_KEY(5);
    hubs->hasKeySystem = true;
    UnlockEverySkin();
    player->ShowWinPopup(1, false);
    Seconds(1.1f);
    EXPECT_EQ(hubs->events, (std::vector<std::string>{"reward", "win"}));
}

TEST_F(PlayerResultTest, TheWinWaitsForTheLevelRewardToClose) {
    hubs->hasReward = true;
    player->ShowWinPopup(0, false);
    Seconds(3);
    EXPECT_EQ(hubs->events, std::vector<std::string>{"reward"});
    // The play is counted only once the reward has closed, so a player who is still looking at it
    // has not finished the play.
    EXPECT_EQ(GameControllerState::gamePlayNum, 0);
    ASSERT_TRUE(hubs->rewardClosed);
    hubs->rewardClosed();
    engine.RunFrames(2);
    EXPECT_EQ(hubs->events, (std::vector<std::string>{"reward", "win"}));
}

TEST_F(PlayerResultTest, FailsReportTheirReason) {
    struct Case {
        bool viaRevive;
        const char* status;
    };
    // The same failing reason is set for both routes, but only the first reports it; going
    // straight to ShowFailHub with false reports the plain FAILED.
    for (const Case& c : {Case{true, "DEAD_GLASS"}, Case{false, "FAILED"}}) {
        analytics->events.clear();
        hubs->events.clear();
        GameControllerState::failingReason = "DEAD_GLASS";
        if (c.viaRevive) player->ShowFailPopup(1, true);
        else player->StartRoutine(player->ShowFailHub(2, false));
        Seconds(c.viaRevive ? 0.9f : 1.9f);
        EXPECT_TRUE(analytics->Named("LEVEL_LENGTH").empty());
        // Stepping stops on the very frame the event appears, so the single frame after it is
        // enough to test that the hub follows directly.
        for (int i = 0; i < 30 && analytics->Named("LEVEL_LENGTH").empty(); ++i) engine.RunFrames(1);
        auto level = analytics->Named("LEVEL_LENGTH");
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(Param(level[0], "LEVEL_STATUS"), c.status);
        EXPECT_TRUE(Playing(SoundName::Sound_FailGame));
        engine.RunFrames(1);  // through the level context's delayed call
        EXPECT_EQ(hubs->events, std::vector<std::string>{"fail"});
    }
    EXPECT_EQ(GameControllerState::gamePlayNum, 2);
}

TEST_F(PlayerResultTest, TheThirdPlayAsksForAReviewBeforeItsHubAndTheFourthDoesNot) {
    // The hub callback stores the review count as it stands at that moment, which proves the
    // order: at play 3 it already reads 1. Starting from -1 makes a hub that never opens fail the
    // check too.
    int reviewsAtHub = -1;
    hubs->onResult = [&] { reviewsAtHub = db->NUM_OF_SHOW_REVIEW(); };
    for (int play = 1; play <= 4; ++play) {
        player->ShowWinPopup(0, false);
        Seconds(0.3f);
        EXPECT_EQ(review->requests, play >= 3 ? 1 : 0) << play;
        EXPECT_EQ(reviewsAtHub, play >= 3 ? 1 : 0) << play;
    }
    EXPECT_EQ(db->NUM_OF_SHOW_REVIEW(), 1);
}

TEST_F(PlayerResultTest, NoReviewOnceReviewedOrAskedTwice) {
    for (auto setup : {std::function<void()>([&] { db->IS_REVIEW(true); }),
                       std::function<void()>([&] { db->NUM_OF_SHOW_REVIEW(2); })}) {
        setup();
        // With 2 plays behind her this win is the third, which would ask for a review if the setup
        // did not prevent it.
        GameControllerState::gamePlayNum = 2;
        player->ShowWinPopup(0, false);
        Seconds(0.3f);
        EXPECT_EQ(review->requests, 0);
        // The reviewed flag is taken back so that the second round is stopped by the count of 2
        // alone.
        db->IS_REVIEW(false);
    }
}

TEST_F(PlayerResultTest, PlayMilestonesAreSentOnce) {
    // The win brings the count to 10 and sends the milestone; the fail brings it to 11 and must
    // not send it again.
    db->GAMEPLAY_NUM(9);
    player->ShowWinPopup(0, false);
    Seconds(0.2f);
    EXPECT_EQ(analytics->Named("FINISH_10_GAMEPLAY").size(), 1u);
    player->StartRoutine(player->ShowFailHub(0, false));
    Seconds(0.2f);
    EXPECT_EQ(db->GAMEPLAY_NUM(), 11);
    EXPECT_EQ(analytics->Named("FINISH_10_GAMEPLAY").size(), 1u);
    EXPECT_EQ(analytics->events.size(), 5u);  // per play: the advert event and the level; the milestone once
}

}  // namespace
}  // namespace player_test
