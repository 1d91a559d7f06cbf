// The four stand-point stories: each one's timeline from DoStory to its single win call, with and
// without men, and who stands and poses where at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stories/fat_beauty_story.h"
#include "stories/fat_on_stage_story.h"
#include "stories/love_confessing_story.h"
#include "stories/story_fixture.h"
#include "stories/thin_beauty_story.h"

namespace story_test {
namespace {

using end_line_test::ExpectNearVec;
using end_line_test::MakeMan;
using end_line_test::StateOf;

constexpr rw::vec3 kStage{0, 0, 160};  // 20 beyond the final position

// Builds each story by hand around a stage object, then plays it in game time. The cases of one
// test share her, the camera and the recorded hub events, so each case has to put these back
// itself.
class StandPointStoryTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        // The stories begin where the run ends, so she stands at the final position before a story
        // is built.
        player->transform().SetPosition(kFinal);
        engine.RunFrames(1);
    }

    // An admirer story with `men` followers, each paired with his own point to kneel at. The
    // reference holds until the story's object is destroyed.
    template <class T>
    T& Admirers(int men) {
        rw::SceneObject& stage = engine.CreateObject("Stage");
        T& story = stage.AddComponent<T>();
        story.playerStandPoint = &Point("Stand", kStage);
        for (int i = 0; i < men; ++i) {
            FollowerAnimation& man = MakeMan(engine, "Admirer" + std::to_string(i), &stage.transform());
            man.transform().SetPosition(kStage + rw::vec3(10.0f + i, 0, 0));
            // Hidden at first, so that finding him active at the end proves the story showed him.
            man.sceneObject().SetActive(false);
            // With two men, they start 10 and 11 to the side of the stage point and their knee
            // points lie 2 and 4 to the side, so no two share a place.
            story.followers.push_back({&man, &Point("Knee" + std::to_string(i), kStage + rw::vec3(2.0f * (i + 1), 0, 2))});
        }
        return story;
    }

    // A suitor story with one man, hidden at (8, 0, 166), and the point he walks to at (0, 0,
    // 162), 2 beyond hers.
    template <class T>
    T& Suitor() {
        rw::SceneObject& stage = engine.CreateObject("Stage");
        T& story = stage.AddComponent<T>();
        story.playerStandPoint = &Point("Stand", kStage);
        story.followerStandPoint = &Point("SuitorStand", kStage + rw::vec3(0, 0, 2));
        FollowerAnimation& man = MakeMan(engine, "Suitor", &stage.transform());
        man.transform().SetPosition(kStage + rw::vec3(8, 0, 6));
        man.sceneObject().SetActive(false);
        story.followerAnimation = &man;
        return story;
    }

    // Plays the story; the game seconds from DoStory to the win hub, which opens once.
    float PlayToWin(IStory& story) {
        story.DoStory();
        const float won = SecondsUntil([this] { return hubs->Count("win") > 0; }, 40);
        // Ten more seconds are played so that a second win call would show up in the count.
        engine.RunSeconds(10);
        EXPECT_EQ(hubs->Count("win"), 1);
        EXPECT_EQ(stories->playedStory, story.StoryName());
        return won;
    }
};

// Timelines to the win call: 4 s, about 2 s, 13.6 s and 9.5 s; the win hub opens after its delay.
TEST_F(StandPointStoryTest, AdmirersWalkToTheirPointsAndKneelWhileSheShakes) {
    struct Case {
        int men;
        bool onStage;
        float toWin;
    };
    // The expected time is that of the win call plus the delay of the win hub: 4 + 4 = 8 s and 2 +
    // 2 = 4 s. It is the same with two men and with none, so an empty list must not hold up or end
    // the story early.
    for (const Case& c : {Case{2, false, 4 + 4}, Case{0, false, 4 + 4}, Case{2, true, 2 + 2}, Case{0, true, 2 + 2}}) {
        SCOPED_TRACE(std::string(c.onStage ? "FatOnStageStory" : "FatBeautyStory") + " with " + std::to_string(c.men) +
                     " men");
        // A win left from the case before would satisfy PlayToWin at once and give a time near 0.
        hubs->events.clear();
        player->transform().SetPosition(kFinal);
        camera->transform().SetRotation(rw::quat(1, 0, 0, 0));
        // The casts give both branches the common base type, which the conditional operator needs
        // for two unrelated story classes.
        AdmirerStory& story = c.onStage ? static_cast<AdmirerStory&>(Admirers<FatOnStageStory>(c.men))
                                        : static_cast<AdmirerStory&>(Admirers<FatBeautyStory>(c.men));
        const float won = PlayToWin(story);
        EXPECT_NEAR(won, c.toWin, 0.1f);
        ExpectNearVec(Her(), kStage);
        EXPECT_EQ(HerState(), "ButtShaking");
        // With no men this loop checks nothing; her place and pose above are then the whole
        // result.
        for (const EndScreenFollower& f : story.followers) {
            EXPECT_TRUE(f.follower->sceneObject().activeSelf());
            ExpectNearVec(f.follower->transform().position(), f.standPoint->transform().position());
            EXPECT_EQ(StateOf(*f.follower), "Kneel");
        }
        // The stage goes before the next case creates another under the same name. Neither `story`
        // nor its followers may be used after this.
        engine.Destroy(story.sceneObject());
        engine.RunFrames(1);
    }
}

TEST_F(StandPointStoryTest, FatBeautyWaitsForTheCameraButFatOnStageRunsWhileItTurns) {
    FatBeautyStory& waits = Admirers<FatBeautyStory>(1);
    waits.DoStory();
    engine.RunSeconds(0.5f);
    ExpectNearVec(Her(), kFinal);  // the camera turns first
    engine.RunSeconds(1.0f);
    EXPECT_EQ(HerState(), "Idle");  // turned to her point, waiting
    ExpectNearVec(Her(), kFinal);
    // Her point lies straight ahead along z, so a forward z near 1 means she has turned to it
    // although she has not moved.
    EXPECT_GT(player->transform().forward().z, 0.99f);
    engine.Destroy(waits.sceneObject());
    // Time for movements of the first story to run out before she and the camera are put back for
    // the second.
    engine.RunSeconds(5);

    player->transform().SetPosition(kFinal);
    camera->transform().SetRotation(rw::quat(1, 0, 0, 0));
    FatOnStageStory& runs = Admirers<FatOnStageStory>(1);
    // Hidden by hand first; otherwise the check after SetupStory would pass without the story
    // doing anything.
    runs.sceneObject().SetActive(false);
    runs.SetupStory();
    EXPECT_TRUE(runs.sceneObject().activeSelf());  // set up: its stage shows
    runs.DoStory();
    engine.RunSeconds(0.3f);
    EXPECT_EQ(HerState(), "RunExpandHands");
    // She has 20 to cover in about 2 s, which at a steady pace is about 3 after 0.3 s, so 1 is a
    // loose lower bound.
    EXPECT_GT(Her().z, kFinal.z + 1);
    EXPECT_GT(rw::Tweens::ActiveCount(&camera->sceneObject()), 0);  // still turning toward her point
}

TEST_F(StandPointStoryTest, TheSuitorComesWhenSheHasArrivedAndIsKicked) {
    struct Case {
        bool confessing;
        // Seconds from DoStory to the win hub, written as the win call plus the hub's delay: 13.6
        // + 4 = 17.6 and 9.5 + 2 = 11.5.
        float toWin;
        float walkStarts;  // when she starts toward her point
        float walk;
    };
    for (const Case& c : {Case{false, 13.6f + 4, 1.6f, 2}, Case{true, 9.5f + 2, 0, 1}}) {
        SCOPED_TRACE(c.confessing ? "LoveConfessingStory" : "ThinBeautyStory");
        hubs->events.clear();
        player->transform().SetPosition(kFinal);
        camera->transform().SetRotation(rw::quat(1, 0, 0, 0));
        // The case before ended with the camera following nobody. It has to follow her again, or
        // the null target checked at the end would prove nothing.
        camera->FollowPlayer();
        SuitorStory& story = c.confessing ? static_cast<SuitorStory&>(Suitor<LoveConfessingStory>())
                                          : static_cast<SuitorStory&>(Suitor<ThinBeautyStory>());
        FollowerAnimation& suitor = *story.followerAnimation;
        const rw::vec3 suitorStart = suitor.transform().position();
        story.DoStory();
        if (c.walkStarts > 0) {
            engine.RunSeconds(c.walkStarts - 0.1f);
            EXPECT_FALSE(suitor.sceneObject().activeSelf());
            EXPECT_EQ(HerState(), "Idle");
            engine.RunSeconds(0.2f);
        } else {
            // With a start at 0 there is no waiting phase to look at; two frames are enough for
            // her to set off.
            engine.RunFrames(2);
        }
        EXPECT_TRUE(suitor.sceneObject().activeSelf());  // shown as she sets off
        EXPECT_EQ(HerState(), "RunExpandHands");
        // Stops just short of her arrival. For ThinBeautyStory that is 1.5 + 0.2 + 1.8 = 3.5 s,
        // with her arrival due at 1.6 + 2 = 3.6 s.
        engine.RunSeconds(c.walk - 0.2f);
        ExpectNearVec(suitor.transform().position(), suitorStart);  // he waits until she has arrived
        engine.RunSeconds(0.3f);
        EXPECT_EQ(StateOf(suitor), "Walking");
        ExpectNearVec(Her(), kStage);
        // His walk takes as long as hers, so one more `walk` brings him to his point.
        engine.RunSeconds(c.walk);
        EXPECT_EQ(StateOf(suitor), "Support");
        ExpectNearVec(suitor.transform().position(), story.followerStandPoint->transform().position());

        hubs->events.clear();
        const float elapsed = c.walkStarts + 2 * c.walk + 0.1f;
        const float won = SecondsUntil([this] { return hubs->Count("win") > 0; }, 40) + elapsed;
        EXPECT_NEAR(won, c.toWin, 0.15f);
        engine.RunSeconds(10);
        EXPECT_EQ(hubs->Count("win"), 1);
        EXPECT_EQ(HerState(), "KickBoyFriend");
        EXPECT_EQ(StateOf(suitor), "IsKickedByTheGirl");
        EXPECT_EQ(camera->target.Get(), nullptr);  // the camera stopped following to pull back
        EXPECT_EQ(stories->playedStory, story.StoryName());
        engine.Destroy(story.sceneObject());
        engine.RunFrames(1);
    }
}

// FatOnStageStory, the other one that shows itself on setup, is checked in the camera test above.
TEST_F(StandPointStoryTest, OnlyTheStagedTwinsShowTheirObjectOnSetup) {
    auto& a = Admirers<FatBeautyStory>(0);
    auto& b = Suitor<ThinBeautyStory>();
    auto& c = Suitor<LoveConfessingStory>();
    for (IStory* s : std::vector<IStory*>{&a, &b, &c}) {
        s->sceneObject().SetActive(false);
        s->SetupStory();
    }
    EXPECT_FALSE(a.sceneObject().activeSelf());
    EXPECT_FALSE(b.sceneObject().activeSelf());
    EXPECT_TRUE(c.sceneObject().activeSelf());
    // Played without a set-up (the beauty road), a hidden story shows its object for its routines.
    b.DoStory();
    EXPECT_TRUE(b.sceneObject().activeSelf());
    // Longer than the 17.6 s this story needs to open the win hub.
    engine.RunSeconds(20);
    EXPECT_EQ(hubs->Count("win"), 1);
}

}  // namespace
}  // namespace story_test
