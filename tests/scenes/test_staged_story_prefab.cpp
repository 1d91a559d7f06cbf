// The stages of the staged stories as the game builds them: each story has its props and extras,
// the extras' own controllers hold every state the story plays, her walk onto the stage ends
// where she stands, and each story plays on its stage with the real player to one win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_helper.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "scenes/content_tables.h"
#include "scenes/prefabs/player_prefab.h"
#include "scenes/prefabs/staged_story_prefab.h"
#include "stories/fat_dancing_story.h"
#include "stories/love_chair_story.h"
#include "stories/lover_betray_story.h"
#include "stories/poor_lover_story.h"
#include "stories/super_star_story.h"
#include "stories/swimming_pool_story.h"
#include "support/world.h"

namespace {

// Builds the staged stories with the game's own prefab functions, then inspects their parts and
// plays them through. WinHubs stands in for the level's screens and counts wins; the fixture hands
// it to GameHelper, through which a finished story's win reaches it. The first test runs no frames
// and looks at the stages as built. The second places the real player and camera on one stage
// after another, starts each story with DoStory and checks when the win arrives and that it comes
// once.
class WinHubs : public rw::Component, public ILevelHubs {
public:
    void OpenWinHub() override { ++wins; }
    void OpenFailHub() override {}
    void OpenReviveHub() override {}
    int wins = 0;
};

class StagedStoryPrefabTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
        rw::LoadAnimationContent(RUNWAY_DATA_DIR);
        rw::AwakeBatch batch(engine);
        rw::SceneObject& level = engine.CreateObject("Level");
        helper = &level.AddComponent<GameHelper>();
        hubs = &level.AddComponent<WinHubs>();
        helper->hubs = hubs;
    }
    GameHelper* helper = nullptr;
    WinHubs* hubs = nullptr;
};

// The states a story plays on an animator, which its controller must have.
void ExpectStates(const rw::Ref<rw::Animator>& a, const std::vector<std::string>& states, const char* who) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next animator.
    ASSERT_TRUE(a) << who;
    for (const std::string& s : states) EXPECT_TRUE(a->HasState(s)) << who << " lacks " << s;
}

TEST_F(StagedStoryPrefabTest, EveryStageHasWhatItsStoryPlays) {
    rw::AwakeBatch batch(engine);
    for (const std::string& name : StagedStoryNames()) {
        SCOPED_TRACE(name);
        // The stage is placed away from the origin and turned, so a builder that ignored the given
        // pose would fail the check on the last approach point.
        const StagedStage stage = MakeStagedStory(name, {.position = {10, 0, 50}, .yaw = 90});
        ASSERT_NE(stage.story, nullptr);
        EXPECT_EQ(stage.story->StoryName(), name);
        ASSERT_GE(stage.approach.size(), 2u);
        EXPECT_LT(glm::distance(stage.approach.back()->transform().position(), rw::vec3(10, 0, 50)), 1e-4f);
    }
    // An unknown name gives a stage with no story, so a caller has to test the pointer before
    // using it.
    EXPECT_EQ(MakeStagedStory("NoSuchStory").story, nullptr);

    auto& dancing = MakeFatDancingStage();
    ASSERT_FALSE(dancing.animsToPlay.empty());
    for (const AnimToPlay& a : dancing.animsToPlay) ExpectStates(a.animator, {a.animationName}, "a dancer");
    auto& pool = MakeSwimmingPoolStage();
    ExpectStates(pool.boyAnimator, {"NewBoyIdle", "Fat3"}, "the pool boy");
    ASSERT_TRUE(pool.swimmingFloat);
    auto& star = MakeSuperStarStage();
    // The second state name is read from the story itself, so the check follows the story if it is
    // set to play another animation.
    ExpectStates(star.boy, {"Thin3_Idle", star.boyAnimName}, "the boy with the crown");
    ExpectStates(star.anotherGirl, {star.anotherGirlAnimName}, "the other girl");
    ASSERT_TRUE(star.crown && star.boyhand && star.playerRotation);
    auto& chair = MakeLoveChairStage();
    ExpectStates(chair.boy, {"Thin2"}, "the boy on the love chair");
    ASSERT_TRUE(chair.curtain && chair.shadowOnCurtain && chair.baseballBat && chair.playerLookAt);
    EXPECT_EQ(chair.curtain->GetBlendShapeWeight(0), 0);  // closed
    auto& betray = MakeLoverBetrayStage();
    ExpectStates(betray.lover, {"StandWithLover", "WalkingWithLover"}, "the lover");
    ExpectStates(betray.theOtherGirl, {"StandWithLover", "WalkingWithLover"}, "the other girl");
    ASSERT_TRUE(betray.storyObject && betray.playerDestination && betray.loverAndOtherTransform &&
                betray.finalPos_loverAndOther);
    EXPECT_FALSE(betray.storyObject->activeSelf());  // shown by its set-up or its story
    auto& poor = MakePoorLoverStage();
    ExpectStates(poor.loverAnimation, {"Boy_PoorIdle", "PoorLover"}, "the poor lover");
    ASSERT_TRUE(poor.storyObject && poor.girlPosition && poor.boyFinalPos);
    EXPECT_FALSE(poor.storyObject->activeSelf());
}

// Each story on its stage with the real player and camera, from her arrival to its one win.
TEST_F(StagedStoryPrefabTest, EachStoryPlaysOnItsStageToOneWin) {
    struct Run {
        const char* story;
        float yaw;
        float winAfter;  // seconds from the story's start to the win hub
    };
    // winAfter is checked to within 0.05 seconds either way, so a change to a story's timing has
    // to be repeated here.
    const Run runs[] = {{"FatDancingStory", 0, 4},   {"SwimmingPoolStory", 0, 7},   {"SuperStarStory", 0, 10.2f},
                        {"LoveChairStory", 180, 18}, {"LoverBetrayStory", 0, 5.5f}, {"PoorLoverStory", 0, 5.55f}};
    PlayerController* her = nullptr;
    {
        rw::AwakeBatch batch(engine);
        her = &MakePlayer({.position = {0, 0, 0}, .state = PlayerState::Endline});
        MakeLevelCamera(*her);
    }
    her->Movement()->isJumping = true;
    engine.RunFrames(2);
    float x = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.story);
        // Finished stages are not removed, so each new one goes up 40 further along x, clear of
        // the props left by the last.
        x += 40;
        const rw::vec3 at(x, 0, 0);
        // She is put straight onto the stage's position with its yaw, as if her walk there had
        // just ended.
        her->transform().SetPosition(at);
        her->transform().SetEulerAngles({0, run.yaw, 0});
        CameraFollow& camera = *helper->CameraFollower();
        camera.transform().SetPosition(at);
        camera.transform().SetEulerAngles({0, run.yaw, 0});
        // The camera is shared by all the runs, so it is moved to her and set to follow again,
        // whatever the previous story did with it.
        camera.FollowPlayer();
        // Declared outside the block because the story is needed after the batch's scope has
        // closed.
        StagedStage stage;
        {
            rw::AwakeBatch batch(engine);
            stage = MakeStagedStory(run.story, {.position = at, .yaw = run.yaw});
        }
        engine.RunFrames(1);
        // The counter is never reset between stories, so each run compares with its value at the
        // start.
        const int before = hubs->wins;
        stage.story->DoStory();
        // The clock stops just short of the win and then steps just past it. For a winAfter of 4
        // there must be no win at 3.95 seconds and one at 4.05.
        engine.RunSeconds(run.winAfter - 0.05f);
        EXPECT_EQ(hubs->wins, before);
        engine.RunSeconds(0.1f);
        EXPECT_EQ(hubs->wins, before + 1);
        // Three more seconds give a story that reports its win twice the time to be caught.
        engine.RunSeconds(3);
        EXPECT_EQ(hubs->wins, before + 1);
    }
}

}  // namespace
