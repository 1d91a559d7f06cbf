// The player's numbers, states and the operations pickups and obstacles call on her.
#include <gtest/gtest.h>

#include "core/game_controller_state.h"
#include "player/player_fixture.h"

namespace player_test {
namespace {

class PlayerControllerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer();
        // Centre 50 and length 200 make a road from z = -50 to z = 150, with its top at 0. A test
        // that needs a fall moves her to the far end.
        Road({0, -0.5f, 50}, {6, 1, 200});
        engine.RunFrames(10);  // past the title's first fade
        // Silences whatever the start of the level has set off, so the Playing checks see only
        // what the test itself causes.
        StopSounds();
    }
};

TEST_F(PlayerControllerTest, LevelStartSetsTheStartWeightAndTellsTheHud) {
    EXPECT_EQ(player->info.weight, 25);
    ASSERT_FALSE(probe->weights.empty());
    EXPECT_EQ(probe->weights.front(), 25);
    EXPECT_TRUE(Worn(0));
    // Shape 1 is the thin one: at weight 25 it stands at (40 - 25) / 20 * 100 = 75.
    EXPECT_FLOAT_EQ(skin->WornSkin()->skinMesh->GetBlendShapeWeight(1), 75);
}

// Both numbers are kept within 0 to 100: 90 + 30 = 120 becomes 100, 5 - 15 = -10 becomes 0, and an
// energy of 95 + 10 = 105 becomes 100. The second number of a Food is its energy, the third the
// change in weight.
TEST_F(PlayerControllerTest, EatingClampsWeightAndEnergyAndAnnouncesTheWeight) {
    struct Case {
        int weight, energy;
        Food food;
        int wantWeight, wantEnergy;
    };
    const Case cases[] = {
        {90, 0, {FoodType::FastFood, 20, 30}, 100, 20},
        {5, 95, {FoodType::HealthFood, 10, -15}, 0, 100},
        {25, 10, {FoodType::FastFood, 5, 5}, 30, 15},
        {50, 0, {FoodType::HealthFood, 5, -10}, 40, 5},
    };
    for (const Case& c : cases) {
        player->info.weight = c.weight;
        player->info.energy = c.energy;
        probe->weights.clear();
        player->DoEat(c.food);
        EXPECT_EQ(player->info.weight, c.wantWeight) << c.weight << " + " << c.food.calo;
        EXPECT_EQ(player->info.energy, c.wantEnergy);
        // One event for each meal, carrying the weight after the clamp and not the raw sum.
        EXPECT_EQ(probe->weights, std::vector<int32_t>{c.wantWeight});
        EXPECT_FLOAT_EQ(skin->WornSkin()->skinMesh->GetBlendShapeWeight(0), PlayerSkin::FatWeight(float(c.wantWeight)));
    }
    // Counted by the type of food: two of the four cases are fast food and two are health food.
    EXPECT_EQ(GameControllerState::hamburger, 2);
    EXPECT_EQ(GameControllerState::cucumber, 2);
    EXPECT_TRUE(Playing(SoundName::Sound_FoodFat));
}

TEST_F(PlayerControllerTest, AKeyIsStoredAtOnceAndLeavesTheWeight) {
    // With an argument NUM_OF_KEY stores the count, without one it reads it. Starting from 1 shows
    // that the key is added and not just written as 1.
    db->NUM_OF_KEY(1);
    player->DoEat({FoodType::Key, 0, 0});
    EXPECT_EQ(db->NUM_OF_KEY(), 2);
    EXPECT_EQ(GameControllerState::key, 1);
    EXPECT_EQ(probe->keys, 1);
    EXPECT_EQ(player->info.weight, 25);
    EXPECT_TRUE(Playing(SoundName::Sound_CollectKey));
    // A key goes through DoEat like food but takes a path of its own, without the sound of a meal.
    EXPECT_FALSE(Playing(SoundName::Sound_FoodFat));
}

// The two shapes never mix. Thin falls from 100 at weight 20 to 0 at 40, and fat rises from 0 at
// 40 to 100 at 100: weight 30 gives thin (40 - 30) / 20 * 100 = 50, and 70 gives fat (70 - 40) /
// 60 * 100 = 50. Beyond the ends, as at -6, the values stay at their limits.
TEST_F(PlayerControllerTest, BodyShapesFollowTheWeight) {
    struct Case {
        float weight, fat, thin;
    };
    for (const Case& c : {Case{0, 0, 100}, Case{20, 0, 100}, Case{25, 0, 75}, Case{30, 0, 50}, Case{40, 0, 0},
                          Case{70, 50, 0}, Case{100, 100, 0}, Case{-6, 0, 100}}) {
        skin->SetSkinBlendShape(c.weight);
        rw::SkinnedMeshRenderer* mesh = skin->WornSkin()->skinMesh.Get();
        EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), c.fat) << c.weight;
        EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(1), c.thin) << c.weight;
    }
}

// The rank is beauty / 5 in whole numbers, with beauty held at 39 or below. Only a change that
// raises the rank celebrates: 4 to 5 goes from rank 0 to 1, while 5 to 6 stays in rank 1. From 34
// to 35 the rank rises to 7 and is celebrated, although the outfit stays that of rank 6.
TEST_F(PlayerControllerTest, LipstickChangesOutfitByRankAndCelebratesANewRank) {
    struct Case {
        int from, change, to, rank;
        bool celebrates;
        const char* title;  // sprite that flies, or nullptr
    };
    const Case cases[] = {
        {4, 1, 5, 1, true, "beauty0"},
        {5, 1, 6, 1, false, nullptr},
        {9, 1, 10, 2, true, "beauty1"},
        {38, 2, 39, 7, false, nullptr},  // clamped; rank 7 keeps the rank-6 outfit
        {34, 1, 35, 7, true, "beauty5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        player->info.beauty = c.from;
        player->info.beauty = c.from;
        // The outfit, the rank of the last title and the sparkle are set to fit the starting
        // beauty; otherwise the case would be judged against what the one before left behind.
        skin->ChooseCloth(std::min(c.from / 5, 6));
        fx->currentBeauty = c.from / 5;
        fx->EnableBeautyEffect(false);
        titleSprite->sprite.clear();
        // Time for the title of the case before to land, since IsTitleFlying would still report it
        // in a case that expects none.
        engine.RunFrames(200);
        StopSounds();

        player->DoBeauty({c.change});
        EXPECT_EQ(player->info.beauty, c.to);
        EXPECT_EQ(skin->clothIndex, std::min(c.rank, 6));
        EXPECT_TRUE(Worn(std::min(c.rank, 6)));
        EXPECT_EQ(Playing(SoundName::Sound_UpgradeSkin), c.celebrates);
        EXPECT_EQ(fx->beautyFx->activeSelf(), c.celebrates);
        EXPECT_EQ(fx->IsTitleFlying(), c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(titleSprite->sprite, c.title);
        }
    }
}

TEST_F(PlayerControllerTest, TheSparkleGoesOutFiveSecondsAfterTheLastRank) {
    player->info.beauty = 4;
    player->DoBeauty({1});
    // The two waits close in on the five seconds from both sides: still lit at 4.9 s, out at 5.1
    // s.
    Seconds(4.9f);
    EXPECT_TRUE(fx->beautyFx->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(fx->beautyFx->activeSelf());
}

// After a loss the title is looked up with (beauty + 1) / 5. From 15 to 14 this gives 15 / 5 = 3,
// which equals the last title's rank, so beauty2 flies; from 13 to 12 it gives 13 / 5 = 2, which
// is below 3, and nothing flies. A loss at 0 leaves beauty at 0. No loss plays the upgrade sound.
TEST_F(PlayerControllerTest, TitlesOnLosses) {
    struct Case {
        int from, lastTitleRank, to;
        const char* title;  // nullptr: no title flies
    };
    const Case cases[] = {
        {5, 1, 4, "ugly0"},    // fell to rank 0
        {15, 3, 14, "beauty2"}, // 14 + 1 = 15: the title of rank 3, not below the last one
        {13, 3, 12, nullptr},  // inside a rank: nothing
        {0, 0, 0, nullptr},    // rank 0 from rank 0: no title praises rank 0
        {3, 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        player->info.beauty = c.from;
        fx->currentBeauty = c.lastTitleRank;
        titleSprite->sprite.clear();
        engine.RunFrames(250);
        StopSounds();
        player->DoBeauty({-1});
        EXPECT_EQ(player->info.beauty, c.to);
        EXPECT_FALSE(Playing(SoundName::Sound_UpgradeSkin));
        EXPECT_EQ(fx->IsTitleFlying(), c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(titleSprite->sprite, c.title);
        }
    }
}

TEST_F(PlayerControllerTest, TheTitleFliesUpAndFadesBackToRest) {
    player->info.beauty = 4;
    player->DoBeauty({1});
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(titleSprite->color.a, 1);
    // By now the title is near the top of its flight at 5. After another 2.5 s it has faded out
    // and is back at its rest height, ready for the next one.
    Seconds(1.2f);
    EXPECT_NEAR(titleSprite->transform().localPosition().y, 5, 0.05f);
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(titleSprite->color.a, 0);
    EXPECT_FLOAT_EQ(titleSprite->transform().localPosition().y, -1.5f);
    EXPECT_FALSE(fx->IsTitleFlying());
}

TEST_F(PlayerControllerTest, ANewTitleRestartsFromRest) {
    player->info.beauty = 4;
    player->DoBeauty({1});
    Seconds(1.0f);
    // The first title has to be well on its way here; otherwise finding it at -1.5 below would not
    // show that the second one started over.
    ASSERT_GT(titleSprite->transform().localPosition().y, 2);
    player->info.beauty = 9;
    player->DoBeauty({1});
    EXPECT_FLOAT_EQ(titleSprite->transform().localPosition().y, -1.5f);
    EXPECT_EQ(titleSprite->sprite, "beauty1");
    // The same 1.2 s as for a single title: the second flight takes its full time and gains
    // nothing from the first.
    Seconds(1.2f);
    EXPECT_NEAR(titleSprite->transform().localPosition().y, 5, 0.05f);
}

TEST_F(PlayerControllerTest, FollowersInFollowingModeHearOfEveryBeautyChange) {
    // This change is made while the followers do not follow, so it sends no event. It still counts
    // as a lipstick, which is why that counter ends at 3 and the events at 2.
    player->DoBeauty({1});
    EXPECT_EQ(probe->follows, 0);
    followers->follow = true;
    player->DoBeauty({1});
    player->DoBeauty({-1});
    EXPECT_EQ(probe->follows, 2);
    EXPECT_EQ(GameControllerState::lipStick, 3);
}

// The slip in time: she lies in FallDown, at 0.2 + 1.5 = 1.7 s she is in StandUp but still in the
// Slip state, and at 2.15 s she walks again. Movement and control stay off until then.
TEST_F(PlayerControllerTest, MudMakesHerSlipAndCostsOneBeauty) {
    TapToPlay();
    player->info.beauty = 10;
    fx->currentBeauty = 2;
    engine.RunFrames(2);
    player->DoSlip();
    EXPECT_EQ(player->State(), PlayerState::Slip);
    EXPECT_EQ(animator->currentState(), "FallDown");
    EXPECT_EQ(followers->events, std::vector<std::string>{"shake"});
    Seconds(0.2f);
    EXPECT_FALSE(movement->isMoving);
    EXPECT_FALSE(movement->isEnableControlling);
    // A player who is not heavy falls with one of three sounds; the test does not fix which, so
    // any of them will do.
    EXPECT_TRUE(Playing(SoundName::Sound_FallDownThin1Player) || Playing(SoundName::Sound_FallDownThin2Player) ||
                Playing(SoundName::Sound_FallDownThin3Player));
    Seconds(1.5f);
    EXPECT_EQ(animator->currentState(), "StandUp");
    EXPECT_EQ(player->State(), PlayerState::Slip);
    Seconds(0.45f);
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_EQ(player->info.beauty, 9);
    EXPECT_EQ(titleSprite->sprite, "beauty1");  // the title of rank (9 + 1) / 5 = 2
    EXPECT_EQ(followers->events.back(), "walking");
    EXPECT_EQ(GameControllerState::mud, 1);
    // The flags are read one frame after the state has changed back to Walking, as the test of all
    // the states does too.
    engine.RunFrames(1);
    EXPECT_TRUE(movement->isMoving);
    EXPECT_TRUE(movement->isEnableControlling);
}

TEST_F(PlayerControllerTest, AHeavyPlayerSlipsWithTheHeavySound) {
    TapToPlay();
    player->info.weight = 70;
    player->DoSlip();
    Seconds(0.2f);
    EXPECT_TRUE(Playing(SoundName::Sound_FallDownFatPlayer));
}

// A slip ends between 2.0 and 2.2 s after its mud, and the second mud starts it over. The beauty
// point is taken as a slip ends, so the interrupted one costs nothing and 20 becomes 19, while the
// mud counter goes up at each call.
TEST_F(PlayerControllerTest, MudWhileSlippingRestartsTheSlip) {
    TapToPlay();
    player->info.beauty = 20;
    player->DoSlip();
    Seconds(1.5f);
    player->DoSlip();
    Seconds(2.0f);  // 2.1 s after the first mud
    EXPECT_EQ(player->State(), PlayerState::Slip);
    Seconds(0.2f);
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_EQ(player->info.beauty, 19);  // the stopped slip never ended
    EXPECT_EQ(GameControllerState::mud, 2);
}

TEST_F(PlayerControllerTest, ASlipWithoutFollowersStillEnds) {
    // The group may be null, for a level without followers. The slip has to pass over both of its
    // calls to them and still bring her back to Walking.
    helper->followerGroup = nullptr;
    TapToPlay();
    player->DoSlip();
    Seconds(2.3f);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

TEST_F(PlayerControllerTest, EachStateSetsItsAnimationAndFlags) {
    struct Case {
        PlayerState state;
        const char* clip;  // nullptr: the state leaves the animation
        bool moving, controlling;
    };
    const Case cases[] = {
        {PlayerState::Thinking, "Thinking", false, true},
        {PlayerState::Idle, "Idle", false, true},
        {PlayerState::Walking, "RunExpandHands", true, true},
        {PlayerState::Congrate, "Dancing", false, false},
        {PlayerState::Dead, "Dead", false, false},
        {PlayerState::MovingOnGlass, "MovingOnGlass", true, true},
        {PlayerState::PushingWall, "PushingWall", true, true},
        {PlayerState::Falling, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Clip and flags are set to known values before each state. A false flag was therefore
        // written by the state itself, and a clip that is still "Jump" shows that the state left
        // the animation alone.
        animator->Play("Jump");
        movement->isMoving = true;
        movement->isEnableControlling = true;
        player->SetPlayerState(c.state);
        engine.RunFrames(1);
        EXPECT_EQ(animator->currentState(), c.clip ? c.clip : "Jump");
        EXPECT_EQ(movement->isMoving, c.moving);
        EXPECT_EQ(movement->isEnableControlling, c.controlling);
    }
    player->SetPlayerState(PlayerState::Walking);
    engine.RunFrames(1);
    EXPECT_TRUE(input->IsStarting());
    // The Walking state moves at runSpeed; walkingSpeed is the pace on glass.
    EXPECT_FLOAT_EQ(movement->Speed(), movement->runSpeed);
    player->SetPlayerState(PlayerState::MovingOnGlass);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(movement->Speed(), movement->walkingSpeed);
    player->SetPlayerState(PlayerState::Dead);
    engine.RunFrames(1);
    EXPECT_EQ(player->rigidbody->constraints, rw::RigidbodyConstraints::FreezeAll);
}

TEST_F(PlayerControllerTest, FallingAndStandingUp) {
    TapToPlay();
    engine.RunFrames(1);
    player->OnFallingAction(false, {0, 3, 0});  // on the road, nothing pending: ignored
    EXPECT_NEAR(player->transform().position().y, 0, 1e-4f);
    player->OnFallingAction(true, {});
    EXPECT_EQ(player->State(), PlayerState::Falling);
    EXPECT_FALSE(player->isDoStandUpAfterFalling);
    player->OnFallingAction(false, {0, 2, 0});
    // She is set 0.05 above the given point, 2 + 0.05 = 2.05. The landing also sets
    // isDoStandUpAfterFalling, and while that is pending a further landing does not move her.
    EXPECT_NEAR(player->transform().position().y, 2.05f, 1e-4f);
    EXPECT_TRUE(player->isDoStandUpAfterFalling);
    player->OnFallingAction(false, {0, 9, 0});  // repeats are ignored
    EXPECT_NEAR(player->transform().position().y, 2.05f, 1e-4f);
    const float standUp = animation->GetAnimationDuration(AnimState::StandUp);
    EXPECT_GT(standUp, 0);
    // The stand-up clip begins about a second after the landing. Walking returns between standUp +
    // 1.45 s and standUp + 1.65 s after it, so the waits depend on the length of the clip and
    // follow it if it changes.
    Seconds(1.05f);
    EXPECT_EQ(animator->currentState(), "StandUp");
    Seconds(standUp + 0.4f);
    EXPECT_EQ(player->State(), PlayerState::Falling);
    Seconds(0.2f);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

// A weight of 70 is still borne, more is not. The weight is checked once shortly after she steps
// on, and again at a meal: 70 + 5 = 75 kills her at once.
TEST_F(PlayerControllerTest, TooHeavyOnTheBarDiesAndBreaksIt) {
    auto& bar = engine.CreateObject("Bar").AddComponent<RecordingBar>();
    helper->currentHorizontalBarBreak = &bar;
    player->info.weight = 70;
    player->DoStartHorizontal({1.5f, 0, 0});
    EXPECT_TRUE(movement->isRotateMovementControl);
    EXPECT_TRUE(movement->isJumping);
    Seconds(0.4f);  // the check after 0.3 s passes at 70
    EXPECT_NE(player->State(), PlayerState::Dead);
    EXPECT_NEAR(player->transform().position().x, 1.5f, 1e-3f);
    player->DoEat({FoodType::FastFood, 5, 5});
    EXPECT_EQ(player->State(), PlayerState::Dead);
    EXPECT_EQ(bar.breaks, 1);
    // The bar breaks in the same call as the death, but the revive hub comes later, within the
    // next 0.55 s.
    EXPECT_EQ(hubs->Count("revive"), 0);
    Seconds(0.55f);
    EXPECT_EQ(hubs->Count("revive"), 1);

    player->DoEndHorizontal();
    EXPECT_FALSE(movement->isRotateMovementControl);
    EXPECT_FALSE(movement->isJumping);
    EXPECT_TRUE(movement->canHorizontalMove);
    player->DoEat({FoodType::FastFood, 5, 5});  // off the bar: no check
    EXPECT_EQ(bar.breaks, 1);
}

TEST_F(PlayerControllerTest, UpgradeRaisesBeautyAfterHalfASecond) {
    player->info.beauty = 37;
    // UpgradeLevelBeauty is a routine and does nothing until it is started and its wait is over:
    // nothing at 0.4 s, done at 0.6 s. Then 37 + 5 = 42 is held at 39.
    player->StartRoutine(player->UpgradeLevelBeauty(5));
    Seconds(0.4f);
    EXPECT_EQ(player->info.beauty, 37);
    Seconds(0.2f);
    EXPECT_EQ(player->info.beauty, 39);
    EXPECT_EQ(skin->clothIndex, 0);  // rank 7 has no outfit of its own: she keeps hers
    EXPECT_TRUE(Playing(SoundName::Sound_UpgradeSkin));
    EXPECT_TRUE(fx->IsTitleFlying());
    // The upgrade raises beauty without counting as a lipstick, unlike DoBeauty.
    EXPECT_EQ(GameControllerState::lipStick, 0);
}

TEST_F(PlayerControllerTest, EveryDeathOpensTheReviveHub) {
    player->DoDead(4);
    // She is already dead at this call, and the hub opens all the same: DoDead does not look at
    // the state first, so a caller that wants one hub has to call it once.
    player->DoDead(4);
    EXPECT_EQ(player->State(), PlayerState::Dead);
    EXPECT_EQ(hubs->Count("revive"), 2);
}

// The fall leaves three things behind: a stand-up that may still be due, a rig that has let go of
// her and the jumping flag. ReviveAt has to clear all of them and leave her Idle, since Walking
// would start the run before the tap.
TEST_F(PlayerControllerTest, AReviveAfterAFallWaitsForTheTap) {
    auto& rig = engine.CreateObject("Rig").AddComponent<CameraFollow>();
    helper->cameraFollow = &rig;
    TapToPlay();
    engine.RunFrames(1);
    player->transform().SetPosition({0, 0, 150});  // off the road
    Seconds(0.3f);
    ASSERT_EQ(player->State(), PlayerState::Falling);
    rig.UnFollow();  // the dead zone lets her go
    player->SetMovementJumping(true);
    player->DoDead(0);
    player->ReviveAt({1, 0, 20});
    EXPECT_EQ(player->State(), PlayerState::Idle);
    EXPECT_EQ(player->transform().position(), (rw::vec3{1, 0, 20}));
    // The body is a child of the root, so it is checked by itself: moving the root alone would
    // carry along any offset the body had picked up.
    EXPECT_EQ(skin->transform().position(), (rw::vec3{1, 0, 20}));
    EXPECT_TRUE(movement->isEnableControlling);
    EXPECT_FALSE(movement->isJumping);
    EXPECT_TRUE(rig.target);
    Seconds(4);
    EXPECT_EQ(player->State(), PlayerState::Idle);  // no stand-up running her off
    EXPECT_NEAR(player->transform().position().z, 20, 1e-3f);
}

TEST_F(PlayerControllerTest, StopJumpAndDance) {
    player->StopAndJump(true);
    EXPECT_EQ(player->State(), PlayerState::Jumping);
    EXPECT_FALSE(movement->isMoving);
    EXPECT_TRUE(movement->isJumping);
    player->DoAnimationJump(false);
    Seconds(0.3f);
    // Taken in the middle of the clip. The same call again has to bring a smaller time, which a
    // clip that simply ran on could not.
    const float t = animator->GetCurrentStateInfo().normalizedTime;
    EXPECT_GT(t, 0);
    player->DoAnimationJump(false);  // a new jump starts its clip anew
    EXPECT_EQ(animator->currentState(), "Jump");
    EXPECT_LT(animator->GetCurrentStateInfo().normalizedTime, t);
    player->DoAnimationJump(true);
    EXPECT_EQ(animator->currentState(), "JumpFlip");

    // Stopping takes away control and freezes the body, yet the animator still answers, so
    // DoDancing can follow it.
    player->DoStop();
    EXPECT_EQ(player->State(), PlayerState::Endline);
    EXPECT_FALSE(movement->isEnableControlling);
    EXPECT_EQ(player->rigidbody->constraints, rw::RigidbodyConstraints::FreezeAll);
    player->DoDancing();
    EXPECT_EQ(animator->currentState(), "Dancing");
    // The music is dereferenced without a check, so Music_Dance has to stay in the fixture's list
    // of musics.
    EXPECT_TRUE(sound->MusicPlayer(SoundName::Music_Dance)->isPlaying());
    EXPECT_TRUE(sound->MusicPlayer(SoundName::Music_Dance)->loop);
}

}  // namespace
}  // namespace player_test
