// The selector wheel: the weighted draw, the swing, the slow-down, the stop inside the margins,
// the one press, the closing hand-over to the story controller.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "stories/story_fixture.h"
#include "support/log_capture.h"

namespace story_test {
namespace {

class WheelTest : public StoryTest {
protected:
    // Opens the panel and runs until the needle swings.
    void OpenAndWait() {
        wheel->Open();
        ASSERT_GT(SecondsUntil([this] { return wheel->isRotating; }, 2), 0);
    }
    float NeedleAngle() const {
        const float z = rw::WrapAngle360(wheel->selector->transform().localEulerAngles().z);
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(WheelTest, TheDrawFollowsTheRatesOverEveryDraw) {
    struct Case {
        std::vector<int> rates;
        std::vector<int> expected;  // wins per sector over r = 0..9999
    };
    for (const Case& c : {Case{{1, 1, 1}, {3334, 3333, 3333}}, Case{{1, 3}, {2500, 7500}}, Case{{2, 0, 3}, {4000, 0, 6000}}}) {
        std::vector<SelectorValue> values;
        for (size_t i = 0; i < c.rates.size(); ++i) values.push_back({{-50, 50}, static_cast<int>(10 + i), c.rates[i]});
        std::map<int, int> wins;
        for (int r = 0; r < 10000; ++r) ++wins[ChooseStoryHub::ValueOfDraw(values, r)];
        for (size_t i = 0; i < c.rates.size(); ++i) EXPECT_EQ(wins[static_cast<int>(10 + i)], c.expected[i]) << "sector " << i;
    }
    EXPECT_EQ(ChooseStoryHub::ValueOfDraw({{{-50, 50}, 4, 1}, {{-50, 50}, 5, 1}}, 0), 4);  // r = 0: the first
    // Mended: no sectors or a zero sum would divide by zero; the value is 0.
    EXPECT_EQ(ChooseStoryHub::ValueOfDraw({}, 17), 0);
    EXPECT_EQ(ChooseStoryHub::ValueOfDraw({{{-50, 50}, 3, 0}}, 17), 0);
}

TEST_F(WheelTest, OpenScalesThePanelInThenTheNeedleSwingsBetweenTheLimits) {
    MakeWheel({{{-50, 50}, 0, 1}});
    wheel->Open();
    EXPECT_TRUE(wheel->sceneObject().activeSelf());
    EXPECT_FALSE(button->interactable());
    const float ready = SecondsUntil([this] { return wheel->isRotating; }, 2);
    EXPECT_NEAR(ready, 0.5f, 0.05f);
    EXPECT_EQ(wheel->main->transform().localScale(), rw::vec3(1));
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(buttonImage->color.a, 1);
    float low = 0, high = 0;
    for (int i = 0; i < 200; ++i) {  // 1.5 degrees a frame: past +50 and back
        engine.RunFrames(1);
        low = std::min(low, wheel->currentAngle);
        high = std::max(high, wheel->currentAngle);
        EXPECT_NEAR(NeedleAngle(), wheel->currentAngle, 1e-3f);
    }
    EXPECT_LE(high, 50 + 1.5f);
    EXPECT_GT(high, 49);
    EXPECT_LT(low, -49);
    EXPECT_GE(low, -50 - 1.5f);
}

TEST_F(WheelTest, TheTapSlowsTheNeedleInStepsEveryThreeTenthsOfASecond) {
    MakeWheel({{{-50, 50}, 0, 1}});
    wheel->rotatingSpeed = 3;
    OpenAndWait();
    Press();
    EXPECT_NEAR(wheel->rotatingSpeed, 2.1f, 1e-4f);  // the first check, at once
    engine.RunSeconds(0.3f);
    EXPECT_NEAR(wheel->rotatingSpeed, 1.2f, 1e-4f);
    engine.RunSeconds(0.3f);
    EXPECT_NEAR(wheel->rotatingSpeed, 0.3f, 1e-4f);
    EXPECT_TRUE(wheel->isRotating);  // the sector test begins at the fourth check
    engine.RunSeconds(0.32f);
    EXPECT_FALSE(wheel->isRotating);
    EXPECT_EQ(wheel->rotatingSpeed, 0);

    // A speed of exactly 0.9 is not lowered: the sector test starts at the first check.
    MakeWheel({{{-50, 50}, 0, 1}});
    wheel->rotatingSpeed = 0.9f;
    OpenAndWait();
    wheel->currentAngle = 0;
    Press();
    EXPECT_FALSE(wheel->isRotating);
    EXPECT_EQ(wheel->rotatingSpeed, 0);
}

// A (-50, -20) sector stops the needle only strictly between -45 and -25.
TEST_F(WheelTest, TheNeedleStopsOnlyStrictlyInsideTheSectorLessItsMargins) {
    struct Case {
        float angle;
        bool stops;
    };
    for (const Case& c : {Case{-50, false}, Case{-45, false}, Case{-44.9f, true}, Case{-35, true}, Case{-25.1f, true},
                          Case{-25, false}, Case{-20, false}, Case{0, false}}) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        MakeWheel({{{-50, -20}, 0, 1}, {{-20, 50}, 1, 0}});
        OpenAndWait();
        wheel->rotatingSpeed = 0;  // the needle stands where the case puts it
        wheel->currentAngle = c.angle;
        Press();
        engine.RunSeconds(1);
        EXPECT_EQ(!wheel->isRotating, c.stops);
        engine.Destroy(wheel->sceneObject());
        engine.RunFrames(1);
    }
    // Swinging freely, it comes to rest inside.
    for (int seed : {1, 2, 3, 4, 5}) {
        MakeWheel({{{-50, -20}, 0, 1}, {{-20, 50}, 1, 0}});
        OpenAndWait();
        engine.RunFrames(seed * 7);
        Press();
        ASSERT_GT(SecondsUntil([this] { return !wheel->isRotating; }, 30), 0);
        EXPECT_GT(wheel->currentAngle, -45);
        EXPECT_LT(wheel->currentAngle, -25);
        engine.Destroy(wheel->sceneObject());
        engine.RunFrames(1);
    }
}

TEST_F(WheelTest, TheSelectButtonCannotBePressedTwice) {
    MakeWheel({{{-50, -10}, 0, 1}, {{10, 50}, 2, 1}});
    OpenAndWait();
    rw::test::LogCapture log;
    Press();
    EXPECT_FALSE(button->interactable());
    EXPECT_NEAR(buttonImage->color.a, 0.3f, 1e-6f);
    const int drawn = wheel->returnedValue;
    engine.RunFrames(3);
    Press();
    Press();
    ASSERT_GT(SecondsUntil([this] { return !wheel->isRotating; }, 30), 0);
    engine.RunSeconds(3);
    int selected = 0;
    for (const auto& line : log.all()) selected += line.rfind("Selected value: ", 0) == 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(log.Has("Selected value: " + std::to_string(drawn)));
    // Only a new Open enables it again.
    wheel->Open();
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(button->interactable());
}

// Two seconds after the stop the panel scales out, hides, and hands its value to SelectStory.
TEST_F(WheelTest, ClosingHandsTheDrawnValueToTheStoryController) {
    engine.RunFrames(1);
    player->info.weight = 20;  // thin
    MakeWheel({{{-50, 50}, 2, 1}});
    OpenAndWait();
    Press();
    const float stopped = SecondsUntil([this] { return !wheel->isRotating; }, 30);
    ASSERT_GT(stopped, 0);
    engine.RunSeconds(2.4f);
    EXPECT_TRUE(wheel->sceneObject().activeSelf());
    engine.RunSeconds(0.2f);
    EXPECT_FALSE(wheel->sceneObject().activeSelf());
    EXPECT_EQ(wheel->main->transform().localScale(), rw::vec3(0));
    EXPECT_EQ(HerState(), "RunExpandHands");  // on her way to thin story 2
    ASSERT_GT(SecondsUntil([this] { return thinStories[2]->plays > 0; }, 5), 0);
    EXPECT_EQ(wheel->rotatingSpeed, 0);  // used once per level
}

// Mended: a value whose sector the needle can never rest in stops the needle where it is.
TEST_F(WheelTest, AnUnreachableSectorStopsTheNeedleWithAnError) {
    MakeWheel({{{-8, 2}, 0, 1}});  // 10 degrees: nothing is left inside the margins
    OpenAndWait();
    rw::test::LogCapture log;
    Press();
    EXPECT_GT(SecondsUntil([this] { return !wheel->isRotating; }, 2), 0);
    EXPECT_TRUE(log.Has("cannot stop in the sector of value 0"));
}

TEST_F(WheelTest, ProblemsNameSectorsThatCannotWinOrChooseNoStory) {
    MakeWheel({{{-50, -20}, 0, 1}, {{-20, -12}, 1, 1}, {{60, 80}, 2, 1}, {{-10, 50}, 5, 1}, {{0, 5}, 1, 0}});
    const auto problems = wheel->Problems(3);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("sector 1 of the wheel"), std::string::npos);
    EXPECT_NE(problems[1].find("sector 2 of the wheel"), std::string::npos);
    EXPECT_NE(problems[2].find("sector 3 of the wheel returns 5"), std::string::npos);
    wheel->selectorValues = {};
    EXPECT_EQ(wheel->Problems(3), std::vector<std::string>{"the wheel has no sectors"});
    wheel->selectorValues = {{{-50, 50}, 0, 0}};
    EXPECT_NE(wheel->Problems(3).at(0).find("add up to 0"), std::string::npos);
}

}  // namespace
}  // namespace story_test
