// The staircase that moves its upper platforms away, and the fat and thin signs lit in turn.
#include <gtest/gtest.h>

#include "stories/fat_thin_blink.h"
#include "stories/story_fixture.h"

namespace story_test {
namespace {

using StairsTest = StoryTest;

// The first platform to move has index xTimes - 1: 7 moves 6 to 9 and 4 moves 3 to 9. The edges
// are 0, which acts like 1 and moves the whole staircase, and -1 and 11, which move nothing.
TEST_F(StairsTest, HidePlatformFromMovesThePlatformsFromScoreLessOneUpward) {
    struct Case {
        int xTimes;
        int firstMoved;  // 10: none
    };
    for (const Case& c : {Case{7, 6}, Case{4, 3}, Case{1, 0}, Case{0, 0}, Case{-1, 10}, Case{11, 10}}) {
        SCOPED_TRACE("xTimes " + std::to_string(c.xTimes));
        std::vector<rw::vec3> before;
        for (auto& p : stairs->stairsPlatforms) before.push_back(p->transform().localPosition());
        stairs->HidePlatformFrom(c.xTimes, 2);
        engine.RunSeconds(1);
        // Platform 9 is in the moved range of every case that moves something, so it alone shows
        // that the 2 s move has begun by half time.
        if (c.firstMoved < 10) {
            EXPECT_NE(stairs->stairsPlatforms[9]->transform().localPosition(), before[9]) << "under way";
        }
        engine.RunSeconds(1.1f);
        for (int i = 0; i < 10; ++i) {
            const rw::vec3 now = stairs->stairsPlatforms[static_cast<size_t>(i)]->transform().localPosition();
            // The moved platforms end at one fixed local position, not at an offset from where
            // each stood.
            if (i >= c.firstMoved) EXPECT_EQ(now, rw::vec3(0, 40, 0)) << "platform " << i;
            else EXPECT_EQ(now, before[static_cast<size_t>(i)]) << "platform " << i;
        }
        // The cases share one staircase, so it is spread out again: platform 3 returns to (0, 36,
        // 12). Left at (0, 40, 0), platform 9 would have nowhere to go in the next case and the
        // check under way would fail.
        for (int i = 0; i < 10; ++i) {
            stairs->stairsPlatforms[static_cast<size_t>(i)]->transform().SetLocalPosition({0, 12.0f * i, 4.0f * i});
        }
    }
}

TEST_F(StairsTest, TheSignsToggleOnTheFirstFrameAfterMoreThanTheInterval) {
    rw::SceneObject& signs = engine.CreateObject("Signs");
    auto& blink = signs.AddComponent<FatThinBlink>();
    rw::SceneObject* parts[4];
    const char* names[] = {"FatOn", "FatOff", "ThinOn", "ThinOff"};
    for (int i = 0; i < 4; ++i) parts[i] = &engine.CreateObject(names[i], &signs.transform());
    blink.fatOn = parts[0];
    blink.fatOff = parts[1];
    blink.thinOn = parts[2];
    blink.thinOff = parts[3];
    auto lit = [&] {
        return std::vector<bool>{parts[0]->activeSelf(), parts[1]->activeSelf(), parts[2]->activeSelf(),
                                 parts[3]->activeSelf()};
    };
    // Frames of an eighth of a second add up to exactly 0.5 s: that is not yet more than the interval.
    for (int i = 0; i < 4; ++i) engine.Step(0.125f);
    EXPECT_FALSE(blink.blinkState);
    // Nothing is switched before the first toggle, so the four parts are still lit as they were
    // created.
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, true}));
    engine.Step(0.125f);
    EXPECT_TRUE(blink.blinkState);  // thin lit, fat unlit
    EXPECT_EQ(lit(), (std::vector<bool>{false, true, true, false}));
    // The count restarts at 0 and does not keep the 0.125 s by which 0.625 s passed the interval,
    // so the next toggle again takes five frames.
    EXPECT_EQ(blink.timeCount, 0);
    for (int i = 0; i < 5; ++i) engine.Step(0.125f);
    EXPECT_FALSE(blink.blinkState);
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, true}));
}

}  // namespace
}  // namespace story_test
