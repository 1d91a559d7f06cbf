// The follower group: who follows at which beauty, and what stops them.
#include "follower_fixture.h"

#include "core/event_dispatcher.h"

namespace followers_test {
namespace {

// An end line that, when asked to build itself, counts the men still moving at that very moment.
// Looking at the men after the event would show only the final state, not whether they were
// stopped before or after the line was built.
class RecordingLine : public rw::Component, public IFollowerLine {
public:
    void CreateFollowerLine() override {
        ++calls;
        for (const auto& man : group->followers) stillMoving += man->isMoving ? 1 : 0;
    }
    // Must be set before CreateFollowerLine is called, which walks this group's men.
    rw::Ref<FollowerController> group;
    int calls = 0;
    int stillMoving = 0;
};

TEST_F(FollowerTest, EachManFollowsFromBeautyFifteenPlusHisIndex) {
    MakePlayer();
    MakeGroup(28);
    engine.RunFrames(1);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(Man(i).GetId(), 15 + i);
    for (int i = 0; i < 28; ++i) EXPECT_FALSE(Man(i).isMoving);  // nobody moves before the first check

    struct Case {
        int beauty;
        std::vector<int> following;
    };
    // In this order: 14 after 20 stops even the men already following.
    const Case cases[] = {{15, {0}}, {20, Indices(0, 5)}, {14, {}}, {39, Indices(0, 24)}, {16, {0, 1}}, {0, {}}};
    // Man i follows once beauty reaches 15 + i, so 39 gives men 0 to 24 (39 - 15 = 24). The cases
    // share one group and each starts from the state the last one left: 16 after 39 has to stop
    // men 2 to 24.
    for (const Case& c : cases) {
        player->info.beauty = c.beauty;
        EventDispatcher::Push(EventID::StartFollow);
        EXPECT_EQ(Following(), c.following) << "beauty " << c.beauty;
        for (int i = 0; i < 28; ++i) {
            // The flag and the state must agree for every man, so a change to one without the
            // other fails here.
            const bool follows = Man(i).isMoving;
            EXPECT_EQ(Man(i).currentState, follows ? FollowerState::Follow : FollowerState::Stop) << c.beauty << " " << i;
        }
    }
    // The check never consults following mode: it was off throughout.
    EXPECT_FALSE(group->IsFollow());
}

TEST_F(FollowerTest, StopFollowStopsEveryManWhereHeIsAndAStartFollowResumesThem) {
    Road({0, -0.5f, 0}, {8, 1, 400});
    MakePlayer({0, 0, 0}, 39);
    // MakeGroup puts man i at x = i % 5, so man 25 starts at the origin. He would need beauty 15 +
    // 25 = 40, one more than she has.
    MakeGroup(30);
    engine.RunFrames(1);
    EventDispatcher::Push(EventID::StartFollow);
    EXPECT_EQ(Following(), Indices(0, 24));
    player->transform().SetPosition({0, 0, 20});
    engine.RunFrames(10);
    const rw::vec3 stoppedAt = Man(3).transform().position();
    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_TRUE(Following().empty());
    // She moves 40 further on while the men are stopped, so a man still following would be drawn
    // forward. The position is compared exactly, without a tolerance.
    player->transform().SetPosition({0, 0, 60});
    engine.RunFrames(10);
    EXPECT_EQ(Man(3).transform().position(), stoppedAt);
    // A man beyond reach never moved at all.
    EXPECT_EQ(Man(25).transform().position(), (rw::vec3{0, 0, 0}));
    EventDispatcher::Push(EventID::StartFollow);
    engine.RunFrames(10);
    EXPECT_GT(Man(3).transform().position().z, stoppedAt.z);
}

TEST_F(FollowerTest, TheStopLineStopsEveryManBeforeTheEndLineIsBuilt) {
    MakePlayer({0, 0, 0}, 30);
    MakeGroup(20);
    auto& line = engine.CreateObject("FollowerLine").AddComponent<RecordingLine>();
    line.group = group;
    group->followerLine = &line;
    engine.RunFrames(1);
    EventDispatcher::Push(EventID::StartFollow);
    // Beauty 30 reaches men 0 to 15, which makes 16 of the 20; man 16 would need 31.
    EXPECT_EQ(Following().size(), 16u);
    EventDispatcher::Push(EventID::StopAndDoLineFollow);
    EXPECT_EQ(line.calls, 1);
    EXPECT_EQ(line.stillMoving, 0);
    EXPECT_TRUE(Following().empty());
}

TEST_F(FollowerTest, WithoutAnEndLineTheStopLineOnlyStopsTheMen) {
    // MakeGroup leaves followerLine unset, so here the event finds no line to build and must still
    // stop the men.
    MakePlayer({0, 0, 0}, 30);
    MakeGroup(3);
    engine.RunFrames(1);
    EventDispatcher::Push(EventID::StartFollow);
    EventDispatcher::Push(EventID::StopAndDoLineFollow);
    EXPECT_TRUE(Following().empty());
}

TEST_F(FollowerTest, FollowingModeIsOffAtStartAndOnlyTheSwitchesChangeIt) {
    MakePlayer({0, 0, 0}, 20);
    MakeGroup(2);
    engine.RunFrames(1);
    EXPECT_FALSE(group->IsFollow());
    EventDispatcher::Push(EventID::StartFollow);
    // The event sets the men moving but leaves the mode alone: the two are separate state.
    EXPECT_FALSE(group->IsFollow());
    group->EnableFollow();
    // Read through the helper, where MakeGroup registered this same group.
    EXPECT_TRUE(helper->followerGroup->IsFollow());
    group->DisableFollow();
    EXPECT_FALSE(helper->followerGroup->IsFollow());
}

TEST_F(FollowerTest, AGroupThatIsGoneHearsNoMoreEvents) {
    MakePlayer({0, 0, 0}, 20);
    MakeGroup(2);
    engine.RunFrames(1);
    engine.Destroy(group->sceneObject());
    // The frame lets the destruction take effect before the event is pushed.
    engine.RunFrames(1);
    EventDispatcher::Push(EventID::StartFollow);  // no listener left to reach a gone group
    EXPECT_FALSE(EventDispatcher::HasExist(EventID::StartFollow));
}

TEST_F(FollowerTest, TheSlipShakesEveryManAndStandingUpWalksThemAgain) {
    MakePlayer();
    MakeGroup(4);
    engine.RunFrames(1);
    // Walking is the first state MakeGroup adds to the controller, and the men play it before any
    // call asks for it.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(AnimatorOf(i).currentState(), "Walking");
    helper->followerGroup->PlayShake();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(AnimatorOf(i).currentState(), "Shake");
    helper->followerGroup->PlayWalking();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(AnimatorOf(i).currentState(), "Walking");
    group->SetFollowerAnim(FollowAnimState::Support);
    EXPECT_EQ(AnimatorOf(2).currentState(), "Support");
    // No entry for Kneel in the men's tables: each keeps what he plays.
    group->SetFollowerAnim(FollowAnimState::Kneel);
    // The controller does have a Kneel state, so it is the missing table entry that leaves him in
    // Support.
    EXPECT_EQ(AnimatorOf(2).currentState(), "Support");
}

}  // namespace
}  // namespace followers_test
