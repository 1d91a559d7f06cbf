// The mattress series and the second floor in a built level: the jumps she makes, where her
// weight lands her, and a revive that puts her past the obstacle that killed her.
#include <cmath>
#include <vector>

#include "core/game_controller_state.h"
#include "obstacle_level.h"
#include "platform/engine/animation.h"
#include "scenes/game_scenes.h"
#include "player/player_animation.h"
#include "track/jump_mattress.h"

namespace {

std::string Series(float firstX) {
    return R"({"kind": "MattressSeries", "z": 40, "length": 60, "mattressSeries": {"startZ": 44,
               "mattresses": [{"x": )" +
           std::to_string(firstX) + R"(, "z": 56}, {"x": 0, "z": 68}, {"x": 0, "z": 80}], "landZ": 96}})";
}

const char* kFloor = R"({"kind": "SecondFloor", "z": 40, "length": 54,
    "secondFloor": {"mattressZ": 43, "floorStartZ": 54, "floorEndZ": 78, "floorY": 6}})";

class JumpMattressLevelTest : public ObstacleLevelTest {};

TEST_F(JumpMattressLevelTest, EveryJumpOfASeriesAlternatesStartingWithTheFlipAndTheGroundEndsIt) {
    Build(Level(Series(0), R"({"z": 106})"));
    Play();
    const rw::Animator* animator = player->Animation()->animator();
    std::vector<std::string> jumps;
    float lastNormalized = 2;
    ASSERT_TRUE(Until(
        [&] {
            // A jump restarts its clip from the beginning: that is a new jump.
            const rw::AnimatorStateInfo info = animator->GetCurrentStateInfo();
            if ((info.name == "Jump" || info.name == "JumpFlip") &&
                (jumps.empty() || info.name != jumps.back() || info.normalizedTime < lastNormalized - 0.2f)) {
                jumps.push_back(info.name);
            }
            lastNormalized = info.normalizedTime;
            return Her().z > 110;
        },
        20));
    EXPECT_EQ(jumps, (std::vector<std::string>{"JumpFlip", "Jump", "JumpFlip", "Jump"}));
    // The zone names the mattress before any fall; she did not die, so the run's report names nothing.
    EXPECT_EQ(GameControllerState::failingReason, "DEAD_MATTRESS");
    EXPECT_EQ(CurrentReportFields().failingReason, "");
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_NEAR(Her().y, 0, 0.1f);
    EXPECT_FALSE(EventDispatcher::HasExist(EventID::MattressJump));  // the series is over
}

TEST_F(JumpMattressLevelTest, AMissedMattressDropsHerAndTheReviveIsPastTheSeries) {
    Build(Level(Series(2.5f), R"({"z": 106})"));
    Play();
    ASSERT_TRUE(Until([&] { return player->State() == PlayerState::Dead; }, 12));
    EXPECT_LT(Her().z, 60);
    EXPECT_EQ(GameControllerState::failingReason, "DEAD_MATTRESS");
    ReviveAndPlay();
    EXPECT_EQ(CurrentReportFields().failingReason, "DEAD_MATTRESS");  // a real death, revived
    EXPECT_NEAR(Her().z, 106, 0.5f);
    Seconds(4);
    EXPECT_NE(player->State(), PlayerState::Dead);
    EXPECT_GT(Her().z, 150);
    EXPECT_NEAR(Her().y, 0, 0.1f);
}

TEST_F(JumpMattressLevelTest, Weight74StaysOnTheGroundFloorAnd75GoesUpThenBothRunOnBelow) {
    struct Case {
        int weight;
        float heightOverFloor;  // at z 70, halfway along the floor
    };
    for (const Case c : {Case{74, 0}, Case{75, 6}}) {
        SCOPED_TRACE(c.weight);
        Build(Level(kFloor, R"({"z": 100})"));
        Play(c.weight);
        ASSERT_TRUE(Until([&] { return Her().z > 70; }, 10));
        EXPECT_NEAR(Her().y, c.heightOverFloor, 0.3f);
        ASSERT_TRUE(Until([&] { return Her().z > 110; }, 10));
        EXPECT_NEAR(Her().y, 0, 0.1f);
        EXPECT_EQ(player->State(), PlayerState::Walking);
        engine.Destroy(helper->sceneObject());
        for (const auto& o : engine.objects()) engine.Destroy(*o);
        engine.RunFrames(1);
    }
}

TEST_F(JumpMattressLevelTest, ARevivePutsHerBackOnTheGroundPastTheSecondFloor) {
    Build(Level(kFloor, R"({"z": 100})"));
    Play(80);
    ASSERT_TRUE(Until([&] { return Her().z > 65; }, 10));
    ASSERT_NEAR(Her().y, 6, 0.3f);
    player->DoDead(0);
    engine.RunFrames(2);
    ReviveAndPlay();
    EXPECT_NEAR(Her().z, 100, 0.5f);
    EXPECT_NEAR(Her().y, 0, 0.1f);
    Seconds(2);
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_GT(Her().z, 120);
}

}  // namespace
