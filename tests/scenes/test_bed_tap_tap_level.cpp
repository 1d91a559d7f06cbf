// The bed in a built level: the tap bar as a person taps it, the success that beats the time limit
// in its frame, and the revive past the bed after a failure.
#include <cmath>

#include "core/game_controller_state.h"
#include "obstacle_level.h"
#include "track/bed_tap_tap.h"

namespace {

const char* kBed = R"({"kind": "BedTapTap", "z": 40, "length": 30, "bed": {"z": 44, "endZ": 66}})";

class BedLevelTest : public ObstacleLevelTest {
protected:
    // Into the bed, until the panel shows.
    BedTapTapController& ReachBed() {
        Build(Level(kBed, R"({"z": 76})"));
        Play();
        EXPECT_TRUE(Until([&] { return helper->BedTapController() && helper->BedTapController()->sceneObject().activeSelf(); }, 8));
        engine.RunFrames(1);  // the bar's first frame
        return *helper->BedTapController();
    }
    // Taps at a steady rate until the panel closes; the seconds it stayed open.
    float TapAt(BedTapTapController& panel, float perSecond) {
        const int every = static_cast<int>(std::lround(60 / perSecond));
        int frame = 0;
        while (panel.sceneObject().activeSelf() && frame < 60 * 30) {
            if (frame % every == every - 1) panel.OnTapTap();
            engine.RunFrames(1);
            ++frame;
        }
        return frame / 60.0f;
    }
};

TEST_F(BedLevelTest, SixTapsASecondGetHerOutOfBedAndThreeDoNot) {
    struct Case {
        float tapsPerSecond;
        bool out;
    };
    for (const Case c : {Case{6, true}, Case{8, true}, Case{3, false}}) {
        SCOPED_TRACE(c.tapsPerSecond);
        GameControllerState::failingReason.clear();
        BedTapTapController& panel = ReachBed();
        EXPECT_EQ(player->State(), PlayerState::KickHentaiMan);
        EXPECT_FALSE(player->Animation()->sceneObject().activeSelf());  // the bed's own scene plays
        TapAt(panel, c.tapsPerSecond);
        Seconds(4);  // the bed scene's end, the fade, and on
        if (c.out) {
            EXPECT_EQ(player->State(), PlayerState::Walking);
            EXPECT_TRUE(player->Animation()->sceneObject().activeSelf());
            EXPECT_GT(Her().z, 66);
            EXPECT_EQ(GameControllerState::failingReason, "");
        } else {
            EXPECT_EQ(GameControllerState::failingReason, "DEAD_BED_TAP");
            EXPECT_LT(Her().z, 46);
        }
        for (const auto& o : engine.objects()) engine.Destroy(*o);
        engine.RunFrames(1);
    }
}

TEST_F(BedLevelTest, TheShippedBedTakesSixTapsASecondAndNotThree) {
    std::string error;
    auto shipped = LoadLevelFile(LevelFilePath(std::string(RUNWAY_DATA_DIR) + "/levels", 11), error);
    ASSERT_TRUE(shipped) << error;
    const BedSettings* bed = nullptr;
    for (const auto& s : shipped->obstacleSlots) {
        if (s.bed) bed = &*s.bed;
    }
    ASSERT_NE(bed, nullptr);
    // Needle travel to the full mark of the 800 bar, against its decay, within the limit (less a
    // person's half second to see the bar).
    const float needed = 800 * 0.95f;
    auto reach = [&](float taps) {
        return (taps * bed->plusAmount - bed->minusAmount / bed->timeOffset) * (bed->timeToLose - 0.5f);
    };
    EXPECT_GT(reach(6), needed);
    EXPECT_LT(reach(3), needed * 0.2f);
}

TEST_F(BedLevelTest, TheFirstValuesNeedMoreTapsThanAPersonCanMake) {
    // +50 a tap against -200 every 0.2 s: a bar that 8 taps a second never fills.
    BedTapTapController& panel = ReachBed();
    panel.plusAmount = 50;
    panel.minusAmount = 200;
    panel.timeToLose = 3;
    TapAt(panel, 8);
    Seconds(2);
    EXPECT_EQ(GameControllerState::failingReason, "DEAD_BED_TAP");
}

TEST_F(BedLevelTest, ASuccessInTheFrameOfTheTimeLimitWins) {
    BedTapTapController& panel = ReachBed();
    int results = 0, wins = 0;
    auto bedDone = panel.onCompleted;
    panel.onCompleted = [&, bedDone](bool out) {
        ++results;
        wins += out ? 1 : 0;
        if (bedDone) bedDone(out);
    };
    panel.timeToLoseTemp = panel.timeToLose - 0.001f;  // the limit lapses in the next frame
    panel.plusAmount = 800;
    panel.OnTapTap();
    engine.RunFrames(1);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(panel.isCountTimeToLose);
    Seconds(6);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

TEST_F(BedLevelTest, ReachingNinetyFivePercentExactlyIsFull) {
    BedTapTapController& panel = ReachBed();
    BedBar& bar = *panel.bedBar;
    ASSERT_EQ(bar.Width(), 800);
    panel.minusAmount = 0;
    bar.CurrentPos(-400 + 760 - panel.plusAmount);  // one tap short of 0.95
    bar.RefreshFill();
    EXPECT_FALSE(bar.IsBarFullFill());
    panel.OnTapTap();
    bar.RefreshFill();
    EXPECT_FLOAT_EQ(bar.AmountFill(), 0.95f);
    EXPECT_TRUE(bar.IsBarFullFill());
}

TEST_F(BedLevelTest, AReviveAfterAFailurePutsHerPastTheBedShownAndRunning) {
    BedTapTapController& panel = ReachBed();
    TapAt(panel, 2);
    Seconds(2);
    ASSERT_EQ(GameControllerState::failingReason, "DEAD_BED_TAP");
    ReviveAndPlay();
    EXPECT_NEAR(Her().z, 66, 0.5f);
    EXPECT_TRUE(player->Animation()->sceneObject().activeSelf());
    Seconds(2);
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_GT(Her().z, 80);
}

}  // namespace
