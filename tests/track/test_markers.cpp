// The run's markers: the stop line, the success line, the dead zone, the slope triggers, the
// road layout tool and the obstacle slots; none of them acts on a body that is not the player.
#include <gtest/gtest.h>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "fake_runner.h"
#include "support/world.h"
#include "track/auto_set_road_z_pos.h"
#include "track/env_dead_zone.h"
#include "track/obstacle_slot.h"
#include "track/road_up_down_collider.h"
#include "track/stop_line.h"
#include "track/success_line.h"

namespace {

// Records the end-line event among the runner's calls, so their order shows.
class LineListener : public rw::Component {
public:
    // Borrowed from the runner: both write into one list, which is what makes their order
    // comparable. It must be set before the event fires, as OnLine uses it unchecked.
    std::vector<std::string>* log = nullptr;
    void Awake() override { EventDispatcher::Register(EventID::StopAndDoLineFollow, this, &LineListener::OnLine); }
    void OnLine(const EventPayload&) { log->push_back("StopAndDoLineFollow"); }
};

// A bare world with a GameHelper and a recording camera, without a level or the real player. Tests
// place a marker, then move a body into it and read what was recorded.
class MarkerTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::SceneObject& o = engine.CreateObject("GameHelper");
        helper = &o.AddComponent<GameHelper>();
        camera = &engine.CreateObject("Camera").AddComponent<FakeCamera>();
        helper->levelCamera = camera;
        engine.RunFrames(1);
    }
    // Advances the engine by single steps of 0.02 s. Tests that wait for a delay use RunFrames
    // instead, whose frames are counted at 60 a second.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Step(0.02f);
    }
    // The box is made a trigger and sized before the marker's component is added. With the default
    // size a marker at z 10 reaches from 9.5 to 10.5, well clear of a runner waiting at 0.
    template <class T>
    T& Marker(rw::vec3 position, rw::vec3 size = {10, 4, 1}) {
        rw::SceneObject& o = engine.CreateObject("marker");
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<rw::BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize(size);
        return o.AddComponent<T>();
    }
    // Moves the body in one jump and runs one step so that the overlap is noticed. The same call
    // with a place outside the marker makes the body leave it.
    void Enter(rw::SceneObject& body, rw::vec3 at) {
        body.transform().SetPosition(at);
        Step();
    }

    GameHelper* helper = nullptr;
    FakeCamera* camera = nullptr;
};

// Each entry adds two calls, the event first and then the stop, so two entries make 4.
TEST_F(MarkerTest, TheStopLineAnnouncesTheEndLineThenStopsThePlayerOnEveryEntry) {
    Marker<StopLine>({0, 0, 10});
    FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
    auto& listener = engine.CreateObject("listener").AddComponent<LineListener>();
    listener.log = &runner.calls;
    // A step with the runner still outside, so that the next move counts as an entry.
    Step();
    Enter(runner.sceneObject(), {0, 0, 10});
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"StopAndDoLineFollow", "DoStop"}));
    Enter(runner.sceneObject(), {0, 0, 0});
    Enter(runner.sceneObject(), {0, 0, 10});
    EXPECT_EQ(runner.calls.size(), 4u);
}

// The second entry adds nothing, because the first one has switched the line's object off.
TEST_F(MarkerTest, TheSuccessLineMakesThePlayerDanceOnceAndSwitchesItselfOff) {
    SuccessLine& line = Marker<SuccessLine>({0, 0, 10});
    FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
    Step();
    Enter(runner.sceneObject(), {0, 0, 10});
    Enter(runner.sceneObject(), {0, 0, 0});
    Enter(runner.sceneObject(), {0, 0, 10});
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"DoDancing"}));
    EXPECT_FALSE(line.sceneObject().activeSelf());
}

TEST_F(MarkerTest, AFallIntoTheDeadZoneLeavesTheCameraAndKillsTwoSecondsLater) {
    // The zone is 2 high around y -10, so it spans -11 to -9 and the runner at 0 starts above it.
    Marker<EnvDeadZone>({0, -10, 0}, {40, 2, 400});
    FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
    engine.RunFrames(1);
    runner.transform().SetPosition({0, -10, 0});
    engine.RunFrames(1);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"StopFollowing"}));
    EXPECT_TRUE(runner.calls.empty());
    engine.RunFrames(115);  // 1.93 s after the entry: still falling
    EXPECT_TRUE(runner.calls.empty());
    // These bring the count to 120 frames after the entry, the full 2 s. Jumping is switched on
    // before the death is asked for, and the list checks that order.
    engine.RunFrames(5);
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"SetMovementJumping(true)", "DoDead"}));
    EXPECT_TRUE(runner.movementJumping);
    // She lies in the zone for over 3 s more; staying there must not start another countdown.
    engine.RunFrames(200);
    EXPECT_EQ(runner.calls.size(), 2u);  // one entry, one death
}

TEST_F(MarkerTest, APlayerDestroyedWhileFallingIsNotCalled) {
    Marker<EnvDeadZone>({0, -10, 0}, {40, 2, 400});
    FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
    engine.RunFrames(1);
    runner.transform().SetPosition({0, -10, 0});
    engine.RunFrames(1);
    // Destroyed while the countdown runs. The runner must not be read from here on, so the check
    // below looks at the camera, which was called once at the entry; 150 frames are 2.5 s, beyond
    // the delay of 2.
    engine.Destroy(runner.sceneObject());
    engine.RunFrames(150);  // the delayed call finds her gone and does nothing
    EXPECT_EQ(camera->calls.size(), 1u);
}

// RoadDir::None still sends her along the path; the direction decides only whether the camera is
// called.
TEST_F(MarkerTest, ASlopeSendsThePlayerAlongItsPathAndOnlyTheWayDownMovesTheCamera) {
    const struct {
        RoadDir dir;
        bool cameraDives;
    } cases[] = {{RoadDir::Down, true}, {RoadDir::Up, false}, {RoadDir::None, false}};
    for (const auto& c : cases) {
        // The camera outlives the cases, so its calls from the last one have to go first.
        camera->calls.clear();
        auto& slope = Marker<RoadUpDownCollider>({0, 0, 10});
        slope.dir = c.dir;
        for (int i = 0; i < 3; ++i) {
            rw::SceneObject& p = engine.CreateObject("point");
            // The points come out at z 12, 16 and 20 with y 0, -1 and -2; the runner must receive
            // all three, in this order.
            p.transform().SetPosition({0, -1.0f * i, 12.0f + 4 * i});
            slope.path.emplace_back(&p);
        }
        FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
        Step();
        Enter(runner.sceneObject(), {0, 0, 10});
        EXPECT_EQ(runner.calls, (std::vector<std::string>{"DoMovePath"})) << RoadDirName(c.dir);
        ASSERT_EQ(runner.lastPath.size(), 3u);
        EXPECT_EQ(runner.lastPath[2], slope.path[2]);
        EXPECT_EQ(camera->calls.size(), c.cameraDives ? 1u : 0u) << RoadDirName(c.dir);
        if (c.cameraDives) { EXPECT_EQ(camera->calls[0], "CallRoadDownCamera"); }
        engine.Destroy(runner.sceneObject());
        engine.Destroy(slope.sceneObject());
        // The next case puts a slope and a runner in the same places, so the old pair is destroyed
        // and a step is run before it begins.
        Step();
    }
}

// Four markers share one place, so a single entry tries them all. The 150 frames outlast the dead
// zone's 2 s, so a late reaction would show as well.
TEST_F(MarkerTest, ABodyThatIsNotThePlayerPassesEveryMarker) {
    StopLine& stop = Marker<StopLine>({0, 0, 10});
    SuccessLine& success = Marker<SuccessLine>({0, 0, 10});
    Marker<EnvDeadZone>({0, 0, 10});
    ObstacleSlot& slot = Marker<ObstacleSlot>({0, 0, 10});
    // Given a real point, so that a slot reacting to the follower would show up in the helper.
    slot.revivePoint = &engine.CreateObject("revive");
    rw::SceneObject& follower = MakeBody(engine, "Follower", {0, 0, 0});
    Step();
    Enter(follower, {0, 0, 10});
    engine.RunFrames(150);
    EXPECT_TRUE(camera->calls.empty());
    EXPECT_TRUE(success.sceneObject().activeSelf());
    EXPECT_TRUE(stop.sceneObject().activeSelf());
    EXPECT_FALSE(helper->revivePoint);
}

TEST_F(MarkerTest, EnteringAnObstacleSlotMakesItsRevivePointTheLevels) {
    ObstacleSlot& slot = Marker<ObstacleSlot>({0, 0, 10});
    rw::SceneObject& revive = engine.CreateObject("revive");
    slot.revivePoint = &revive;
    FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
    Step();
    // The slot has its point already, but the helper gets it only when the runner enters.
    EXPECT_FALSE(helper->revivePoint);
    Enter(runner.sceneObject(), {0, 0, 10});
    EXPECT_EQ(helper->revivePoint.Get(), &revive);
}

// Each piece's z is the origin plus its index times the spacing. The expected row follows from an
// origin of -12 and a spacing of 6: the piece at index 3 lands at -12 + 18 = 6.
TEST_F(MarkerTest, TheRoadLayoutToolLaysThePiecesFromTheOriginAtItsSpacing) {
    rw::SceneObject& road = engine.CreateObject("Road");
    auto& layout = road.AddComponent<AutoSetRoadZPos>();
    for (int i = 0; i < 4; ++i) {
        rw::SceneObject& piece = engine.CreateObject("piece", &road.transform());
        // All pieces start at z 99, so a result that built on the old z would stand out, while x
        // differs from piece to piece to show that it is kept.
        piece.transform().SetLocalPosition({0.5f * i, -1, 99});
    }
    layout.CM_ArrageRoad();
    const float expected[] = {-12, -6, 0, 6};
    for (int i = 0; i < 4; ++i) {
        const rw::vec3 p = road.transform().GetChild(i)->localPosition();
        EXPECT_EQ(p.z, expected[i]);
        EXPECT_EQ(p.x, 0.5f * i);  // x and y stay
        EXPECT_EQ(p.y, -1);
    }
    layout.zAxisOrigin = 0;
    layout.distanceBetween2Roads = 10;
    layout.CM_ArrageRoad();
    // 0 + 3 * 10 = 30: a second call lays the road afresh from the new values and adds nothing to
    // the first result.
    EXPECT_EQ(road.transform().GetChild(3)->localPosition().z, 30);
}

}  // namespace
