// Animation states through the model's table: continued, restarted, missing.
#include <gtest/gtest.h>

#include "player/player_fixture.h"

namespace player_test {
namespace {

class PlayerAnimationTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer();
        engine.RunFrames(1);
    }
};

TEST_F(PlayerAnimationTest, RequestingThePlayingStateEveryFrameKeepsItRunning) {
    animation->SetAnimation(AnimState::Idle);
    // Below any normalized time, so a first reading of 0 passes. From then on a request that
    // restarted the clip would bring the time back and fail the check.
    float last = -1;
    for (int i = 0; i < 20; ++i) {
        animation->SetAnimation(AnimState::Idle);
        engine.RunFrames(1);
        const float t = animator->GetCurrentStateInfo().normalizedTime;
        EXPECT_GT(t, last);
        last = t;
    }
}

TEST_F(PlayerAnimationTest, ARestartPlaysFromTheBeginningEachTime) {
    // The -1 is what asks for a restart; a request without it lets a state that is already playing
    // run on.
    animation->SetAnimation(AnimState::Jump, -1);
    engine.RunFrames(10);
    EXPECT_GT(animator->GetCurrentStateInfo().normalizedTime, 0);
    animation->SetAnimation(AnimState::Jump, -1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
}

TEST_F(PlayerAnimationTest, AStateWithoutAnEntryPlaysNothing) {
    animation->SetAnimation(AnimState::Dancing);
    animation->SetAnimation(AnimState::HentaiIdle);
    // The missing entry leaves the animator as it was, so Dancing is still current.
    EXPECT_EQ(animator->currentState(), "Dancing");
    EXPECT_FLOAT_EQ(animation->GetAnimationDuration(AnimState::HentaiIdle), 0);
    EXPECT_GT(animation->GetAnimationDuration(AnimState::Jump), 0);
}

TEST_F(PlayerAnimationTest, OutfitsOutsideTheTableAreIgnored) {
    // The table holds ranks 0 to 6: -1 lies below it, 7 just past its end and 12 far beyond.
    for (int rank : {-1, 7, 12}) {
        skin->ChooseCloth(3);
        skin->ChooseCloth(rank);
        EXPECT_EQ(skin->clothIndex, 3);
        EXPECT_TRUE(Worn(3));
    }
    skin->ChooseCloth(5);
    EXPECT_FALSE(Worn(3));
    EXPECT_TRUE(Worn(5));
}

TEST_F(PlayerAnimationTest, TheShopsChoiceIsWorn) {
    // ChooseCloth reads the selection when it is called, so the selection has to be stored first.
    // The blend shape then goes to the worn variant, here number 1.
    db->ShopData().ranks[2].selectedSkin = 1;
    skin->ChooseCloth(2);
    EXPECT_TRUE(Worn(2, 1));
    EXPECT_FALSE(Worn(2, 0));
    skin->SetSkinBlendShape(100);
    EXPECT_FLOAT_EQ(skin->skinsByRank[2].skins[1]->skinMesh->GetBlendShapeWeight(0), 100);
}

}  // namespace
}  // namespace player_test
