// The story controller: body type, the ugly picks, the fat and thin ways with the curtain, the
// camera pans, the walk to a beauty story, and the ends without a story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "stories/story_fixture.h"
#include "support/log_capture.h"

namespace story_test {
namespace {

using end_line_test::ExpectNearVec;

// Drives the story controller directly, without an end line. The frame run in SetUp comes first
// because the controller collects its references and paths then; tests change the story lists, the
// weight and the position afterwards, and the controller reads the new values when it is called.
// Results are read from her animation state, the camera's yaw, the play counters, the hubs and the
// log.
class StoryControllerTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        engine.RunFrames(1);  // the controller takes the player and the camera and builds its paths
    }
    // Gives the yaw as a signed angle, so that a turn to the left compares directly with -30
    // instead of 330.
    float Yaw() const {
        const float y = rw::WrapAngle360(camera->transform().eulerAngles().y);
        return y > 180 ? y - 360 : y;
    }
};

// Running through all 10000 draws makes the result exact rather than statistical. Since 10000 = 3
// * 3333 + 1, one story must get an extra draw, and it is the first.
TEST_F(StoryControllerTest, TheUglyPickOfAListOfThreeIsEvenOverEveryDraw) {
    std::vector<rw::Ref<IStory>> list{&Story("A"), &Story("B"), &Story("C")};
    int counts[3] = {0, 0, 0};
    for (int r = 0; r < 10000; ++r) {
        IStory* s = EndScreenStoryController::StoryOfDraw(list, r);
        // Adds 1 for the entry whose pointer was returned and 0 for the others, so a story outside
        // the list would leave the total short.
        for (int i = 0; i < 3; ++i) counts[i] += s == list[static_cast<size_t>(i)].Get();
    }
    EXPECT_EQ(counts[0], 3334);
    EXPECT_EQ(counts[1], 3333);
    EXPECT_EQ(counts[2], 3333);
    // An empty list gives null, which callers have to handle.
    EXPECT_EQ(EndScreenStoryController::StoryOfDraw({}, 5), nullptr);
}

// Each list holds a single story, so the random pick has one possible result and only the choice
// of list is tested. The weights 64 and 65 sit on either side of the limit: 65 already counts as
// fat.
TEST_F(StoryControllerTest, WeightDecidesTheBodyTypeAndSoTheUglyList) {
    CountingStory& lowerFat = Story("LowerFat");
    CountingStory& lowerThin = Story("LowerThin");
    CountingStory& upperFat = Story("UpperFat");
    CountingStory& upperThin = Story("UpperThin");
    stories->uglyLowerFatStories = {&lowerFat};
    stories->uglyLowerThinStories = {&lowerThin};
    stories->uglyUpperFatStories = {&upperFat};
    stories->uglyUpperThinStories = {&upperThin};
    player->info.weight = 64;
    EXPECT_TRUE(stories->IsThin());
    EXPECT_EQ(stories->GetLowerUglyStory(), &lowerThin);
    EXPECT_EQ(stories->GetUpperUglyStory(), &upperThin);
    player->info.weight = 65;
    EXPECT_FALSE(stories->IsThin());
    EXPECT_EQ(stories->GetLowerUglyStory(), &lowerFat);
    EXPECT_EQ(stories->GetUpperUglyStory(), &upperFat);
}

// Weight 64 walks the thin way with the curtain's "Left", 65 the fat way with "Right"; the camera
// pans over that side, ends turned 30 degrees its way, and the wheel opens.
TEST_F(StoryControllerTest, TheFatOrThinWalkPlaysTheCurtainPansTheCameraAndOpensTheWheel) {
    struct Case {
        int weight;
        const char* curtainState;
        float endYaw;
    };
    for (const Case& c : {Case{64, "Left", -30}, Case{65, "Right", 30}}) {
        SCOPED_TRACE("weight " + std::to_string(c.weight));
        player->transform().SetPosition(kFinal);
        player->info.weight = c.weight;
        MakeWheel({{{-50, 50}, 0, 1}});
        stories->GoFatOrThin();
        EXPECT_EQ(curtain->currentState(), c.curtainState);
        EXPECT_EQ(HerState(), "RunExpandHands");
        EXPECT_TRUE(movement->IsJumping());
        EXPECT_FALSE(movement->IsMoving());
        const auto& way = c.weight < 65 ? stories->thinWay : stories->fatWay;
        // Her return to Idle marks the end of the walk, and the pan checks below count their time
        // from this moment.
        const float arrived = SecondsUntil([&] { return HerState() == "Idle"; }, 5);
        EXPECT_NEAR(arrived, 1.5f, 0.05f);
        ExpectNearVec(Her(), way.back()->transform().position());
        // The pan: straight ahead, 55 degrees out over 2 s, back to 30.
        engine.RunSeconds(0.5f);
        EXPECT_NEAR(Yaw(), 0, 0.5f);
        engine.RunSeconds(1.5f);
        // At 2 s after her arrival the camera must be beyond its final 30 degrees. A pan that
        // turned straight to the end angle would fail here. The wheel has to stay hidden until the
        // camera has swung back, just before the check at 3.05 s.
        EXPECT_GT(std::abs(Yaw()), 30);
        EXPECT_FALSE(wheel->sceneObject().activeSelf());
        engine.RunSeconds(1.05f);
        EXPECT_NEAR(Yaw(), c.endYaw, 0.5f);
        EXPECT_TRUE(wheel->sceneObject().activeSelf());
        engine.Destroy(wheel->sceneObject());
        curtain->Play("Closed");
        // The identity rotation lets the second case start at yaw 0; otherwise it would begin at
        // the -30 left by the thin case, and the early check for straight ahead would not hold.
        camera->transform().SetRotation(rw::quat(1, 0, 0, 0));
        engine.RunFrames(1);
    }
}

TEST_F(StoryControllerTest, ReviewStoriesEndTurnedThirtyDegreesAfterThreeSeconds) {
    // The camera is not reset between the passes. The thin pan starts from the +30 that the fat
    // one left and must still end at -30, so the end yaw does not add up from one review to the
    // next.
    for (float sign : {1.0f, -1.0f}) {
        int done = 0;
        if (sign > 0) stories->ReviewStoriesFat([&done] { ++done; });
        else stories->ReviewStoriesThin([&done] { ++done; });
        const float took = SecondsUntil([&] { return done > 0; }, 5);
        EXPECT_NEAR(took, 3, 0.05f);
        EXPECT_NEAR(Yaw(), 30 * sign, 0.5f);
        // The pan must leave the camera with her as its target.
        EXPECT_EQ(camera->target.Get(), &player->sceneObject());
    }
}

// The wheel's value is used as an index into the list for her body type: weight 80 with value 1
// means the second fat entry. The story may start only after she has walked that entry's path to
// its last point.
TEST_F(StoryControllerTest, SelectStoryWalksTheChosenEntrysPathThenPlaysItsStory) {
    player->info.weight = 80;
    player->transform().SetPosition(kFinal);
    stories->SelectStory(1);
    EXPECT_EQ(HerState(), "RunExpandHands");
    const float arrived = SecondsUntil([&] { return fatStories[1]->plays > 0; }, 5);
    EXPECT_NEAR(arrived, 3, 0.05f);
    ExpectNearVec(Her(), stories->beautyFatStories[1].path.back());
    EXPECT_EQ(HerState(), "Idle");
    EXPECT_EQ(stories->playedStory, "CountingStory");
    // She faced along the way as she walked: at the end toward +x.
    EXPECT_GT(player->transform().forward().x, 0.5f);
    // The comparison itself is the expected count: 1 for the chosen story, 0 for its neighbours.
    for (auto* s : fatStories) EXPECT_EQ(s->plays, s == fatStories[1]);
    for (auto* s : thinStories) EXPECT_EQ(s->plays, 0);
}

// Mended: an empty list or a value with no story would index out of range; she wins instead.
TEST_F(StoryControllerTest, NoStoryToPlayLogsAnErrorAndGoesOnToTheWin) {
    stories->uglyLowerThinStories.clear();
    player->info.weight = 10;
    {
        // The braces end this capture before the second one begins, so each message is looked for
        // in the log of its own call.
        rw::test::LogCapture log;
        EXPECT_EQ(stories->GetLowerUglyStory(), nullptr);
        EXPECT_TRUE(log.Has("lower ugly list for a thin body"));
    }
    rw::test::LogCapture log;
    // Index 7 lies past the end of the list. The win must still arrive, or the level would never
    // finish, and playedStory stays empty because nothing was played.
    stories->SelectStory(7);
    EXPECT_TRUE(log.Has("no beauty story for the wheel's value 7"));
    EXPECT_GT(SecondsUntil([this] { return hubs->Count("win") > 0; }, 5), 0);
    EXPECT_EQ(stories->playedStory, "");
}

TEST_F(StoryControllerTest, ProblemsNameEmptyListsAndWheelValuesWithoutAStory) {
    EXPECT_TRUE(stories->Problems({0, 1, 2}).empty());
    stories->uglyUpperFatStories.clear();
    // Removing the last of three entries leaves values 0 and 1 covered, so the only beauty problem
    // reported is value 2. The ugly lists are reported before it.
    stories->beautyThinStories.pop_back();
    const auto problems = stories->Problems({0, 1, 2});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "the upper fat ugly story list is empty");
    EXPECT_EQ(problems[1], "the thin beauty stories have no entry for the wheel's value 2");
}

TEST_F(StoryControllerTest, PathsAreTheWaypointsWorldPositions) {
    ASSERT_EQ(stories->fatWayPath.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(stories->fatWayPath[i], stories->fatWay[i]->transform().position());
    ASSERT_EQ(stories->beautyThinStories[2].path.size(), 1u);
}

}  // namespace
}  // namespace story_test
