// A man's clothes: one variant on, the others off.
#include "follower_fixture.h"

#include "platform/system/random.h"

namespace followers_test {
namespace {

TEST_F(FollowerTest, RandomClothShowsExactlyOneVariantAndEveryVariantComesUp) {
    rw::SceneObject& man = engine.CreateObject("Man");
    auto& skin = man.AddComponent<FollowerSkin>();
    std::vector<rw::SkinnedMeshRenderer*> meshes;
    for (int i = 0; i < 4; ++i) {
        rw::SceneObject& cloth = engine.CreateObject("Cloth" + std::to_string(i), &man.transform());
        auto& mesh = cloth.AddComponent<rw::SkinnedMeshRenderer>();
        // Filled in the same order as clothSkins, so an index returned by the skin also picks the
        // right mesh here.
        meshes.push_back(&mesh);
        skin.clothSkins.push_back({"cloth", &cloth, &mesh});
    }
    std::vector<int> seen(4, 0);
    // The pick is random, so many rounds are needed before a variant that never came up counts as
    // a failure.
    for (int round = 0; round < 200; ++round) {
        const int shown = skin.RandomCloth();
        ASSERT_GE(shown, 0);
        int active = 0;
        for (int i = 0; i < 4; ++i) active += skin.clothSkins[static_cast<size_t>(i)].cloth->activeSelf() ? 1 : 0;
        ASSERT_EQ(active, 1);
        // The count alone would pass with the wrong variant on; the index returned must be the one
        // showing.
        ASSERT_TRUE(skin.clothSkins[static_cast<size_t>(shown)].cloth->activeSelf());
        ++seen[static_cast<size_t>(shown)];
    }
    for (int count : seen) EXPECT_GT(count, 0);

    const int shown = skin.SetSkinBlendShape();
    const float w = meshes[static_cast<size_t>(shown)]->GetBlendShapeWeight(1);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 99);
}

TEST_F(FollowerTest, AManWithoutClothesAndAShortSkinListAreNoFault) {
    MakePlayer();
    MakeGroup(3);
    // Men 1 and 2 now have no skin entry, yet man 2 must still get his id, 15 + 2 = 17.
    group->followerSkins.resize(1);
    engine.RunFrames(1);
    EXPECT_EQ(Man(2).GetId(), 17);
    // MakeGroup gives the men no clothes, and -1 stands for nothing to show.
    EXPECT_EQ(Man(0).GetComponent<FollowerSkin>()->RandomCloth(), -1);
}

}  // namespace
}  // namespace followers_test
