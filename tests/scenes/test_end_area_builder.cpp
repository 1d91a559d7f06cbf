// A level's end as the scene builds it from the file: the end line, the staircase, the stories
// with their hidden men, the lists and the wheel, wired into the level context and the group.
#include <gtest/gtest.h>

#include <set>

#include "core/game_helper.h"
#include "followers/follower_animation.h"
#include "followers/follower_controller.h"
#include "followers/follower_line.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/level_scene.h"
#include "scenes/prefabs/end_area_prefab.h"
#include "stories/admirer_story.h"
#include "stories/choose_story_hub.h"
#include "stories/end_screen_story_controller.h"
#include "stories/suitor_story.h"
#include "support/world.h"

namespace {

// Builds level 4 from its shipped file and compares the finished scene with the data it was built
// from. SetUp loads the animations and content tables before the level, and a fatal failure there
// keeps the test body from running. The parsed level stays in a member, so the tests read their
// expected values from it and most edits to the file need no change here. Fixed indexes and
// minimum counts are the exception: the file must keep enough rank marks, paths, sectors and men
// for them.
class EndAreaBuilderTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::LoadAnimationContent(RUNWAY_DATA_DIR);
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
        prepared = PrepareLevelFile(std::string(RUNWAY_DATA_DIR) + "/levels/MapLevel4.json");
        ASSERT_TRUE(prepared.data) << prepared.error;
        // Lives until SetUp returns, so the whole level is built before a test runs its first
        // frame.
        rw::AwakeBatch batch(engine);
        BuildLevelScene(4, prepared);
    }
    PreparedLevel prepared;
};

TEST_F(EndAreaBuilderTest, TheEndIsWiredIntoTheLevelAsTheFileSays) {
    engine.RunFrames(2);
    const EndAreaData& a = prepared.data->endArea;
    GameHelper& level = *GameHelper::Instance();
    FollowerController* group = level.Follower();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsFollow());  // followFromStart
    auto* line = dynamic_cast<FollowerLine*>(group->followerLine.Get());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->Problems().empty());
    // Fatal because the next check indexes the list; it needs at least four marks in the file.
    ASSERT_EQ(line->rankTrans.size(), a.rankMarks.size());
    EXPECT_EQ(line->rankTrans[3]->transform().position(), a.rankMarks[3]);
    EXPECT_TRUE(line->manTemplate);
    EXPECT_EQ(line->finalPosition->transform().position(), a.finalPosition);

    EndScreenStoryController* stories = level.GetEndStoriesController();
    ASSERT_NE(stories, nullptr);
    // The line holds the controller through its interface, so the cast brings both sides to the
    // same pointer type.
    EXPECT_EQ(line->_storyController.Get(), static_cast<IEndLineStories*>(stories));
    ASSERT_NE(stories->Stairs(), nullptr);
    EXPECT_EQ(stories->Stairs()->stairsPlatforms.size(), a.rankMarks.size());
    EXPECT_EQ(stories->weightStartFat, prepared.data->player.weightStartFat);
    EXPECT_EQ(stories->uglyLowerFatStories.size(), a.uglyLowerFat.size());
    EXPECT_EQ(stories->uglyUpperThinStories.size(), a.uglyUpperThin.size());
    ASSERT_EQ(stories->beautyFatStories.size(), a.beautyFat.size());
    EXPECT_EQ(stories->beautyFatStories[1].pathTransforms.size(), a.beautyFat[1].path.size());
    EXPECT_FALSE(stories->fatWayPath.empty());  // built before the first frame
    ASSERT_NE(stories->leftRightCurtain.Get(), nullptr);
    // The values the wheel can give are collected from the file and passed to the stories' own
    // check, which ties the two halves of the end together.
    std::vector<int> values;
    for (const auto& s : a.wheel.sectors) values.push_back(s.value);
    EXPECT_TRUE(stories->Problems(values).empty());

    auto* wheel = dynamic_cast<ChooseStoryHub*>(level.shooseStoryHub.Get());
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->selectorValues.size(), a.wheel.sectors.size());
    EXPECT_EQ(wheel->selectorValues[1].AngleRange, rw::vec2(a.wheel.sectors[1].from, a.wheel.sectors[1].to));
    EXPECT_FLOAT_EQ(wheel->limitedAngle, a.wheel.limitedAngle);

    // Every staged story is a level story; its men wait hidden, in outfits of their own.
    ASSERT_EQ(level.endStories.size(), a.stories.size());
    std::set<std::string> outfits;
    int men = 0;
    // The index is shared: the level must keep its stories in the order of the file.
    for (size_t i = 0; i < a.stories.size(); ++i) {
        IStory* story = level.GetEndStory(static_cast<int>(i));
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->StoryName(), a.stories[i].kind);
        // Filled for admirer and suitor stories; any other kind adds no men and is checked by its
        // name alone.
        std::vector<FollowerAnimation*> extras;
        if (auto* admirers = dynamic_cast<AdmirerStory*>(story)) {
            EXPECT_EQ(admirers->followers.size(), a.stories[i].men.size());
            EXPECT_EQ(admirers->playerStandPoint->transform().position(), a.stories[i].playerStandPoint);
            for (auto& f : admirers->followers) extras.push_back(f.follower.Get());
        } else if (auto* suitor = dynamic_cast<SuitorStory*>(story)) {
            extras.push_back(suitor->followerAnimation.Get());
            EXPECT_EQ(suitor->followerStandPoint->transform().position(), a.stories[i].men[0].standPoint);
        }
        for (FollowerAnimation* man : extras) {
            ASSERT_NE(man, nullptr);
            EXPECT_FALSE(man->sceneObject().activeSelf());
            // The men are inactive at this point, so the search is told to take in inactive
            // objects too.
            for (auto* mesh : man->sceneObject().GetComponentsInChildren<rw::SkinnedMeshRenderer>(true)) {
                // Collects the names of the meshes drawn with the man model; the set counts men
                // dressed alike once.
                if (mesh->model == rw::Models::kMan) outfits.insert(mesh->sceneObject().name());
            }
            ++men;
        }
    }
    // Keeps the loop above from passing with no men found. Eight men in four outfits are enough,
    // while eight in three are not.
    EXPECT_GE(men, 8);
    EXPECT_GE(outfits.size(), 4u);
}

TEST_F(EndAreaBuilderTest, TheCurtainOpensTheSideOfTheWayItPlays) {
    engine.RunFrames(1);
    rw::Animator* curtain = GameHelper::Instance()->GetEndStoriesController()->leftRightCurtain.Get();
    ASSERT_NE(curtain, nullptr);
    rw::Transform* left = curtain->transform().Find("Left");
    rw::Transform* right = curtain->transform().Find("Right");
    ASSERT_TRUE(left && right);
    // Copies taken before anything plays, as the transforms themselves move with the animation.
    const rw::vec3 leftClosed = left->localPosition(), rightClosed = right->localPosition();
    curtain->Play("Left");
    // Ninety frames, or 1.5 seconds, give the drape time to slide well past the 0.3 asked for.
    engine.RunFrames(90);
    EXPECT_LT(left->localPosition().x, leftClosed.x - 0.3f);  // the left drape slid out to its side
    // Compared exactly, since the drape on the other side must not move at all.
    EXPECT_EQ(right->localPosition(), rightClosed);
    curtain->Play("Right");
    engine.RunFrames(90);
    // Measured from the closed position, and to the opposite side: right is towards larger x, left
    // towards smaller.
    EXPECT_GT(right->localPosition().x, rightClosed.x + 0.3f);
}

}  // namespace
