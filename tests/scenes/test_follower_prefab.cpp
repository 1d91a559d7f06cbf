// The men's template and the level's group of them: their looks, and a level's men standing on
// its road, wired into the level context and joining her by beauty.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "followers/follower.h"
#include "followers/follower_animation.h"
#include "followers/follower_controller.h"
#include "followers/follower_movement.h"
#include "followers/follower_skin.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/follower_builder.h"
#include "scenes/level_file.h"
#include "scenes/level_scene.h"
#include "scenes/prefabs/follower_prefab.h"
#include "scenes/prefabs/player_prefab.h"
#include "support/world.h"

namespace {

// Checks the men at three depths: one made from the template, a group built from a small level
// text, and the group of a shipped level wired into the level context. Animation content is loaded
// before each test, since the men's states are asserted by name. In the last test events start and
// stop the group, and the men's isMoving flags are read straight after each push.
class FollowerPrefabTest : public rw::test::WorldTest {
protected:
    void SetUp() override { rw::LoadAnimationContent(RUNWAY_DATA_DIR); }
};

// Hue-free strength of a colour: max - min of its channels.
float Saturation(rw::vec4 c) {
    // The runner's pink in the flow pictures, {0.98, 0.36, 0.62}, gives 0.98 - 0.36 = 0.62; a pure
    // grey gives 0. The men's clothes must stay under 0.35.
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

TEST_F(FollowerPrefabTest, AManWearsOneOfHisEverydayClothesAndIsSmallerAndDullerThanHer) {
    PlayerController& her = MakePlayer();
    Follower& man = MakeFollower({.position = {1, 0, 5}});
    engine.RunFrames(1);
    EXPECT_EQ(man.followerMovement.Get(), man.GetComponent<FollowerMovement>());
    auto* skin = man.GetComponent<FollowerSkin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_GE(skin->clothSkins.size(), 4u);
    // Counts the outfits switched on. All of them hang on the man, and exactly one may be active.
    int on = 0;
    // A set, so repeated styles count once; at least three different ones are wanted.
    std::set<rw::OutfitStyle> styles;
    for (const FollowerClothSkin& cloth : skin->clothSkins) {
        on += cloth.cloth->activeSelf() ? 1 : 0;
        EXPECT_EQ(cloth.skinMesh->model, rw::Models::kMan);
        EXPECT_LT(Saturation(cloth.skinMesh->look.top), 0.35f) << cloth.name;
        styles.insert(cloth.skinMesh->look.style);
    }
    EXPECT_EQ(on, 1);
    EXPECT_GE(styles.size(), 3u);
    EXPECT_LT(man.transform().localScale().y, her.transform().localScale().y);
    // The "Follower" controller plays his walk from the first frame.
    EXPECT_EQ(man.GetComponent<rw::Animator>()->currentState(), "Walking");
    // The change is visible at once, without a frame in between.
    man.GetComponent<FollowerAnimation>()->SetAnimation(FollowAnimState::Shake);
    EXPECT_EQ(man.GetComponent<rw::Animator>()->currentState(), "Shake");
}

TEST_F(FollowerPrefabTest, ALevelsMenStandOnItsRoadInTheFilesOrder) {
    // The road starts at z -15, so the slope runs from 105 to 135 and falls from 0 to -6. The men
    // are placed one before it, one on it and one beyond it.
    std::string error;
    auto level = ParseLevel(R"({
      "level": 2, "player": {"start": [0, 0, 0]},
      "road": {"sections": [{"length": 120}, {"length": 30, "yEnd": -6}, {"length": 60}]},
      "pickups": [], "followers": {"speed": 5, "men": [{"x": -3, "z": 10}, {"x": 3, "z": 120}, {"x": 2, "z": 150}]},
      "stopLine": {"z": 150}, "successLine": {"z": 160}})",
                            "men.json", error);
    ASSERT_TRUE(level) << error;
    FollowerController& group = BuildFollowers(*level);
    engine.RunFrames(1);
    // Asserted before the lists are indexed below.
    ASSERT_EQ(group.followers.size(), 3u);
    ASSERT_EQ(group.followerSkins.size(), 3u);
    ASSERT_EQ(group.followerAnimations.size(), 3u);
    EXPECT_EQ(group.followers[1]->transform().position(), (rw::vec3{3, -3, 120}));  // halfway down the slope
    // z 150 lies past the slope's end at 135, where the road stays at -6.
    EXPECT_EQ(group.followers[2]->transform().position().y, -6);
    for (size_t i = 0; i < 3; ++i) {
        // Ids follow the file's order from 15 upwards: 15, 16, 17.
        EXPECT_EQ(group.followers[i]->GetId(), 15 + static_cast<int>(i));
        // The three lists run in parallel: entry i of each must belong to the same man.
        EXPECT_EQ(group.followerSkins[i]->sceneObject().Id(), group.followers[i]->sceneObject().Id());
        EXPECT_EQ(group.followerAnimations[i]->sceneObject().Id(), group.followers[i]->sceneObject().Id());
        EXPECT_FLOAT_EQ(group.followers[i]->followerMovement->speed, 5);
    }
}

TEST_F(FollowerPrefabTest, TheLevelSceneWiresItsMenIntoTheContextAndTheyJoinHerByBeauty) {
    // The shared content is loaded before the scene that draws on it.
    ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
    PreparedLevel prepared = PrepareLevelFile(std::string(RUNWAY_DATA_DIR) + "/levels/MapLevel1.json");
    ASSERT_TRUE(prepared.data) << prepared.error;
    {
        rw::AwakeBatch batch(engine);
        BuildLevelScene(1, prepared);
    }
    engine.RunFrames(2);
    GameHelper& level = *GameHelper::Instance();
    FollowerController* group = level.Follower();
    ASSERT_NE(group, nullptr);
    // The context holds the group by its interface, so the pointer is cast to that type before the
    // two are compared.
    EXPECT_EQ(level.followerGroup.Get(), static_cast<IFollowerGroup*>(group));
    EXPECT_EQ(group->followers.size(), prepared.data->followers.men.size());
    // 39 is the least lipstick beauty a shipped level may hold, and 25 the least number of men
    // (see test_level_file.cpp), so this is the tightest case: that beauty has to bring 25 men
    // along.
    level.Player()->info.beauty = 39;
    EventDispatcher::Push(EventID::StartFollow);
    int following = 0;
    // Read with no frame run since the push, so the event must have reached the men within the
    // call.
    for (const auto& man : group->followers) following += man->isMoving ? 1 : 0;
    EXPECT_EQ(following, 25);
    EventDispatcher::Push(EventID::StopAndDoLineFollow);
    for (const auto& man : group->followers) EXPECT_FALSE(man->isMoving);
}

}  // namespace
