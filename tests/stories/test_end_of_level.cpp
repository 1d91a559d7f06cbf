// The end of a level from the stop line: the end line, the story controller, the wheel and a
// story together, to the win or the fail hub.
#include <gtest/gtest.h>

#include <string>

#include "stories/fat_beauty_story.h"
#include "stories/story_fixture.h"

namespace story_test {
namespace {

// Plays whole level ends one after another on a single set of fixture objects. The end line passes
// control to the story controller through _storyController, the beauty road goes through the
// wheel, and the hubs record the win or fail that finishes a pass. Because the objects are shared,
// a pass sets its inputs at the top of the loop and clears its traces at the bottom.
class EndOfLevelTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        MakeLine(10);
        line->_storyController = stories;
        MakeWheel({{{-50, -10}, 0, 1}, {{-10, 10}, 1, 1}, {{10, 50}, 2, 1}});
        engine.RunFrames(1);
    }
};

TEST_F(EndOfLevelTest, EveryScoreEndsInItsResultThroughItsRoad) {
    struct Case {
        int x;
        int weight;
        const char* result;
        const char* road;  // "ugly", "beauty" or "" (lost)
    };
    for (const Case& c : {Case{2, 20, "fail", ""}, Case{5, 70, "win", "ugly"}, Case{8, 20, "win", "ugly"},
                          Case{3, 20, "win", "beauty"}, Case{10, 90, "win", "beauty"}}) {
        SCOPED_TRACE("x = " + std::to_string(c.x));
        hubs->events.clear();
        stories->playedStory.clear();
        player->transform().SetPosition(kStop);
        // The table is indexed by the wanted score; the later check of line->score confirms that
        // this beauty really gives x.
        player->info.beauty = end_line_test::kBeautyOfScore[c.x];
        player->info.weight = c.weight;
        // Drops the pointers to the men destroyed at the end of the previous pass before a new
        // line is built.
        line->followLines.clear();
        line->CreateFollowerLine();
        bool pressed = false;
        const float took = SecondsUntil([&] {
            // The tap waits for a live button and a swinging needle, and happens once. The flag
            // later shows whether the wheel came into play at all, which is expected on the beauty
            // road alone.
            if (!pressed && button->IsInteractable() && wheel->isRotating) {
                Press();
                pressed = true;
            }
            return hubs->Count("win") + hubs->Count("fail") > 0;
        }, 60);
        ASSERT_GT(took, 0);
        EXPECT_EQ(hubs->events.back(), c.result);
        EXPECT_EQ(line->score, c.x);
        EXPECT_EQ(pressed, std::string(c.road) == "beauty");
        if (*c.road) EXPECT_EQ(stories->playedStory, "CountingStory");
        else EXPECT_EQ(stories->playedStory, "");
        const bool thin = c.weight < 65;
        if (std::string(c.road) == "ugly") {
            // Scores above 6 use the upper lists and weight 65 starts the fat ones: score 5 at
            // weight 70 is lower fat, score 8 at weight 20 is upper thin.
            auto& list = c.x > 6 ? (thin ? stories->uglyUpperThinStories : stories->uglyUpperFatStories)
                                 : (thin ? stories->uglyLowerThinStories : stories->uglyLowerFatStories);
            EXPECT_EQ(UglyOf(list)->setups, 1);
        }
        if (std::string(c.road) == "beauty") {
            EXPECT_EQ(curtain->currentState(), thin ? "Left" : "Right");
            const auto& played = thin ? thinStories : fatStories;
            // The test does not fix the draw, so the value the wheel returned, 0 to 2, tells which
            // entry must have played.
            EXPECT_EQ(played[static_cast<size_t>(wheel->returnedValue)]->plays, 1);
        }
        for (auto* list : {&stories->uglyLowerFatStories, &stories->uglyLowerThinStories, &stories->uglyUpperFatStories,
                           &stories->uglyUpperThinStories}) {
            // The same counting stories serve the next case, where an old count would break the
            // checks for exactly 1.
            UglyOf(*list)->plays = UglyOf(*list)->setups = 0;
        }
        for (auto* s : fatStories) s->plays = 0;
        for (auto* s : thinStories) s->plays = 0;
        for (auto& man : line->followLines) engine.Destroy(*man);
        for (int i = 0; i < 10; ++i) {
            // Puts the steps back in their starting layout, for example step 3 at (0, 36, 12),
            // wherever the case left them.
            stairs->stairsPlatforms[static_cast<size_t>(i)]->transform().SetLocalPosition({0, 12.0f * i, 4.0f * i});
        }
        // A stopped wheel keeps a speed of 0, so the next case needs a new one.
        MakeWheel({{{-50, -10}, 0, 1}, {{-10, 10}, 1, 1}, {{10, 50}, 2, 1}});
        engine.RunFrames(1);
    }
}

}  // namespace
}  // namespace story_test
