// The end line: the tower of men, the outcome of every score, the rank jump and the arc jump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "followers/end_line_fixture.h"
#include "followers/follower_line.h"
#include "platform/engine/log.h"
#include "support/log_capture.h"

namespace end_line_test {
namespace {

// Runs the end line from a chosen score to its outcome and checks what she does, where she ends up
// and which events, stories and camera views were asked for. Each test sets her beauty through
// Score(), which also builds a fresh line, then calls CreateFollowerLine() and steps the engine
// until a recorded call or hub event appears. The story and camera classes here only record calls
// or hand back preset answers, so a test can also prove that something was not asked for. Those
// records outlive a single line, so tests that loop over scores clear the ones they compare.
class RecordingStory : public rw::Component, public IEndLineStory {
public:
    void DoStory() override { ++plays; }
    void SetupStory() override { ++setups; }
    int plays = 0;
    int setups = 0;
};

// The story side as the end line sees it.
class RecordingStories : public rw::Component, public IEndLineStories {
public:
    void HidePlatformFrom(int xTimes, float time) override { hidden.push_back({xTimes, time}); }
    // Counts every request, so the losing scores can show that neither story was even asked for.
    // The result is null when the reference is empty, which the test without a story relies on.
    IEndLineStory* GetLowerUglyStory() override {
        ++lowerAsked;
        return lower.Get();
    }
    IEndLineStory* GetUpperUglyStory() override {
        ++upperAsked;
        return upper.Get();
    }
    void GoFatOrThin() override { ++fatOrThin; }
    // A preset answer, not a calculation: a test sets thin before the line runs to choose which of
    // the two arc views should be played.
    bool IsThin() const override { return thin; }
    bool thin = true;
    std::vector<std::pair<int, float>> hidden;
    rw::Ref<RecordingStory> lower;
    rw::Ref<RecordingStory> upper;
    int lowerAsked = 0;
    int upperAsked = 0;
    int fatOrThin = 0;
};

class RecordingView : public IChangeCamera {
public:
    // Keeps one entry per call, so comparing the whole vector checks both the duration and that
    // the camera changed exactly once.
    void DoChangeCamera(float duration) override { seconds.push_back(duration); }
    std::vector<float> seconds;
};

class FollowerLineTest : public EndLineTest {
protected:
    // The base set-up must come first, since it makes the player and camera. Both stories exist
    // from the start and differ only in which getter returns them, so a test can tell which one
    // was picked.
    void SetUp() override {
        EndLineTest::SetUp();
        rw::AwakeBatch batch(engine);
        rw::SceneObject& o = engine.CreateObject("Stories");
        stories = &o.AddComponent<RecordingStories>();
        lowerStory = &engine.CreateObject("Lower").AddComponent<RecordingStory>();
        upperStory = &engine.CreateObject("Upper").AddComponent<RecordingStory>();
        stories->lower = lowerStory;
        stories->upper = upperStory;
    }

    // Takes x from 0 to 10, the indices of the beauty table; Score(7), for example, gives her a
    // beauty of 20. MakeLine() points `line` at a new object, so the story controller has to be
    // set after it, and a looping test must destroy the old line before calling this again.
    void Score(int x, int marks = 10) {
        player->info.beauty = kBeautyOfScore[x];
        MakeLine(marks);
        line->_storyController = stories;
    }

    RecordingStories* stories = nullptr;
    RecordingStory* lowerStory = nullptr;
    RecordingStory* upperStory = nullptr;
};

TEST(FollowerLineRules, TowerSizeAndRankMarkByScore) {
    // Index 0 is a filler, as the loop starts at 1. From x = 3 the sizes are (x - 1) x 4.8 rounded
    // to the nearest whole: 3 gives 9.6, so 10 men, and 5 gives 19.2, so 19. Scores 1 and 2 have
    // no tower.
    const int men[] = {0, 0, 0, 10, 14, 19, 24, 29, 34, 38, 43};
    for (int x = 1; x <= 10; ++x) EXPECT_EQ(FollowerLine::TowerSize(x), men[x]) << "x = " << x;
    EXPECT_EQ(FollowerLine::TowerSize(12), 43);  // the tower stops growing at 9 x 4.8
    struct Case {
        int x, marks, index;
    };
    // The index is x - 2 while x is at most the number of marks, otherwise marks - 3. So 8 of 8
    // marks gives 6, but 9 of 8 gives 5.
    for (const Case& c : {Case{4, 10, 2}, Case{7, 10, 5}, Case{9, 10, 7}, Case{9, 8, 5}, Case{8, 8, 6}, Case{6, 5, 2}}) {
        EXPECT_EQ(FollowerLine::StopAtIndex(c.x, c.marks), c.index) << "x = " << c.x << ", marks = " << c.marks;
    }
}

TEST_F(FollowerLineTest, TheTowerStacksItsMenFourApartAndLiftsHerToTheTop) {
    for (int x : {3, 10}) {
        SCOPED_TRACE("x = " + std::to_string(x));
        Score(x);
        player->transform().SetPosition(kStop);
        // Must happen before CreateFollowerLine(): with a final position, scores 3 and 10 would
        // take the arc jump and she would leave the tower before its height is checked.
        line->finalPosition.Reset();  // she stays on the tower after it
        rw::test::LogCapture log;
        line->CreateFollowerLine();
        EXPECT_EQ(line->score, x);
        const int n = FollowerLine::TowerSize(x);
        ASSERT_EQ(static_cast<int>(line->followLines.size()), n);
        EXPECT_EQ(line->followLines[0]->transform().parent(), &tower->transform());
        // The wait grows with the tower, so that the 43 men of score 10 have time to take their
        // places as well as the 10 of score 3.
        engine.RunFrames(n + 20);
        for (int k = 0; k < n; ++k) {
            rw::SceneObject& man = *line->followLines[static_cast<size_t>(k)];
            EXPECT_NEAR(man.transform().position().y, 4.0f * k, 1e-3f) << "man " << k;
            EXPECT_EQ(StateOf(*man.GetComponent<FollowerAnimation>()), "Support");
        }
        EXPECT_NEAR(Her().y, 4.0f * n, 1e-3f);  // 172 above the stop line for x = 10
        EXPECT_TRUE(log.Has("final position not set!!"));
        EXPECT_EQ(HerState(), "StandTop");  // she stays up there: no jump, no story
        EXPECT_EQ(stories->fatOrThin, 0);
        for (auto& man : line->followLines) engine.Destroy(*man);
        engine.Destroy(line->sceneObject());
        engine.RunFrames(1);
    }
}

TEST_F(FollowerLineTest, ScoresOfOneAndTwoLoseAtOnceWithoutATower) {
    for (int x : {1, 2}) {
        SCOPED_TRACE("x = " + std::to_string(x));
        // The hub keeps its events between passes; without this the "fail" of score 1 would end
        // the wait for score 2 at once.
        hubs->events.clear();
        Score(x);
        auto& failView = line->sceneObject().AddComponent<RecordingView>();
        line->failView = &failView;  // the camera comes round to her face
        line->CreateFollowerLine();
        EXPECT_EQ(failView.seconds, std::vector<float>{line->failViewSeconds});
        EXPECT_TRUE(line->followLines.empty());
        engine.RunFrames(1);
        EXPECT_EQ(HerState(), "Sad");
        EXPECT_TRUE(movement->IsJumping());
        // One frame has already run, so the count starts about 1/60 s late, which the tolerance of
        // 0.05 covers. A timeout returns -1 and fails the check.
        const float opened = SecondsUntil([this] { return hubs->Count("fail") > 0; }, 5);
        EXPECT_NEAR(opened, 2, 0.05f);
        EXPECT_EQ(hubs->Count("win"), 0);
        EXPECT_EQ(stories->lowerAsked + stories->upperAsked + stories->fatOrThin, 0);
        engine.Destroy(line->sceneObject());
    }
}

// Middle scores jump to rank mark x - 2; the story is set up at the jump and plays on landing.
TEST_F(FollowerLineTest, MiddleScoresJumpToTheirRankMarkAndPlayAnUglyStoryOnLanding) {
    for (int x = 4; x <= 9; ++x) {
        SCOPED_TRACE("x = " + std::to_string(x));
        player->transform().SetPosition(kStop);
        // Both stories serve all six passes, so their counts must start from zero for the exact
        // comparisons below.
        lowerStory->plays = lowerStory->setups = upperStory->plays = upperStory->setups = 0;
        stories->hidden.clear();
        Score(x);
        line->CreateFollowerLine();
        const int n = FollowerLine::TowerSize(x);
        // Scores 4 to 6 use the lower story and 7 to 9 the upper one; the other must stay
        // untouched.
        RecordingStory* story = x > 6 ? upperStory : lowerStory;
        RecordingStory* other = x > 6 ? lowerStory : upperStory;
        // SecondsUntil() tests its condition before the first frame, so a result above 0 means
        // that the story was not yet set up when CreateFollowerLine() returned, and that the wait
        // did not time out.
        ASSERT_GT(SecondsUntil([&] { return story->setups > 0; }, 5), 0);
        EXPECT_EQ(HerState(), "Jump");
        ASSERT_EQ(stories->hidden.size(), 1u);
        EXPECT_EQ(stories->hidden[0].first, x);
        EXPECT_EQ(stories->hidden[0].second, 2);
        EXPECT_EQ(line->winEndScreen->transform().parent(), &line->rankTrans.back()->transform());
        EXPECT_EQ(story->plays, 0);
        // One frame, then the board rises in 0.7 s and the story starts as she lands.
        const float played = SecondsUntil([&] { return story->plays > 0; }, 3);
        EXPECT_NEAR(played, 0.7f + 1.0f / 60, 0.04f);
        // For x = 4 the mark is index 2, at height 24 and z = 138. She lands at height 34 and the
        // board stops at 33.183.
        ExpectNearVec(Her(), MarkPosition(x - 2) + rw::vec3(0, 10, 0));
        EXPECT_NEAR(line->loseEndScreen->transform().position().y, MarkPosition(x - 2).y + 9.183f, 1e-3f);
        EXPECT_EQ(story->setups, 1);
        EXPECT_EQ(other->setups + other->plays, 0);
        EXPECT_EQ(static_cast<int>(line->followLines.size()), n);
        engine.Destroy(line->sceneObject());
        engine.RunFrames(1);
    }
}

// Score 9 would want index 7, the last of 8 marks, but gets 8 - 3 = 5. That mark is 60 high, so
// she lands at 70.
TEST_F(FollowerLineTest, WithFewerRankMarksThanTheScoreSheLandsOnMarkCountLessThree) {
    Score(9, 8);
    line->CreateFollowerLine();
    ASSERT_GT(SecondsUntil([&] { return upperStory->plays > 0; }, 5), 0);
    ExpectNearVec(Her(), MarkPosition(5) + rw::vec3(0, 10, 0));
    EXPECT_NEAR(line->loseEndScreen->transform().position().y, MarkPosition(5).y + 9.183f, 1e-3f);
}

TEST_F(FollowerLineTest, LowAndTopScoresTakeTheArcToTheFinalPositionThenTheBeautyRoad) {
    for (int x : {3, 10}) {
        SCOPED_TRACE("x = " + std::to_string(x));
        player->transform().SetPosition(kStop);
        stories->fatOrThin = 0;
        // Set before the line is created, so that the answer is ready whenever the line asks for
        // it.
        stories->thin = x == 3;  // the arc view of the way she will take
        Score(x);
        auto& thinView = line->sceneObject().AddComponent<RecordingView>();
        auto& fatView = line->sceneObject().AddComponent<RecordingView>();
        line->arcViewThin = &thinView;
        line->arcViewFat = &fatView;
        line->CreateFollowerLine();
        const rw::vec3 final = line->finalPosition->transform().position();
        float top = 0;
        // The condition doubles as a probe: it runs once per frame and keeps her greatest height.
        // The true peak may fall between two frames, hence the tolerance of 0.5 below. For x = 3
        // the peak is 4 x 10 + 6 = 46, for x = 10 it is 178.
        const float landed = SecondsUntil([&] {
            top = std::max(top, Her().y);
            return stories->fatOrThin > 0;
        }, 5);
        ASSERT_GT(landed, 0);
        ExpectNearVec(Her(), final);
        EXPECT_NEAR(top, 4.0f * FollowerLine::TowerSize(x) + 6, 0.5f);  // the arc rises 6 above the tower
        EXPECT_EQ(stories->hidden.size(), 0u);
        EXPECT_EQ(lowerStory->setups + upperStory->setups, 0);
        EXPECT_EQ(thinView.seconds.size(), x == 3 ? 1u : 0u);
        EXPECT_EQ(fatView.seconds.size(), x == 3 ? 0u : 1u);
        engine.Destroy(line->sceneObject());
        engine.RunFrames(1);
    }
}

// Mended: too few rank marks or no ugly story would index out of range; she wins without a story.
TEST_F(FollowerLineTest, TooFewRankMarksOrNoStoryLogAnErrorAndGoOnToTheWin) {
    struct Case {
        int marks;
        bool story;
    };
    // Score 7 is above both small mark counts, so marks - 3 would give -1 and -3, neither a usable
    // index. The third case has marks enough but no upper story, the one that score 7 asks for.
    for (const Case& c : {Case{2, true}, Case{0, true}, Case{10, false}}) {
        SCOPED_TRACE("marks " + std::to_string(c.marks) + (c.story ? " with a story" : " without one"));
        hubs->events.clear();
        player->transform().SetPosition(kStop);
        stories->upper = c.story ? upperStory : nullptr;
        rw::test::LogCapture log;
        Score(7, c.marks);
        line->CreateFollowerLine();
        EXPECT_GT(SecondsUntil([this] { return hubs->Count("win") > 0; }, 10), 0);
        EXPECT_FALSE(log.errors().empty());
        EXPECT_EQ(hubs->Count("fail"), 0);
        engine.Destroy(line->sceneObject());
        engine.RunFrames(1);
    }
}

TEST_F(FollowerLineTest, ProblemsNameWhatTheEndLineLacks) {
    MakeLine(10);
    line->_storyController = stories;
    EXPECT_TRUE(line->Problems().empty());
    // The three faults are made in a different order from the one they are reported in: template,
    // marks, final position. The size is asserted first because the checks below index into the
    // list.
    line->rankTrans.resize(2);
    line->finalPosition.Reset();
    line->manTemplate = {};
    const auto problems = line->Problems();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("man template"), std::string::npos);
    EXPECT_NE(problems[1].find("2 rank marks"), std::string::npos);
    EXPECT_NE(problems[2].find("final position"), std::string::npos);
}

TEST_F(FollowerLineTest, SetRankTransTakesTheParentsChildrenInOrder) {
    // Starting with no marks proves that all four entries come from the children of the parent
    // object.
    MakeLine(0);
    rw::SceneObject& marks = Point("Marks", kStop);
    for (int i = 0; i < 4; ++i) Point("M" + std::to_string(i), kStop + rw::vec3(0, i, 0), &marks.transform());
    line->rankTransParent = &marks;
    line->SetRankTrans();
    ASSERT_EQ(line->rankTrans.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(line->rankTrans[static_cast<size_t>(i)]->name(), "M" + std::to_string(i));
}

}  // namespace
}  // namespace end_line_test
