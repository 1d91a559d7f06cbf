// Tweens: eases, timing (delay, real and game time), kill/complete/rewind, targets, transform kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "support/log_capture.h"
#include "support/world.h"

namespace rw {
namespace {

// Runs tweens frame by frame in a real engine and compares what they write with values worked out
// by hand. Sixty frames make one second, so 15 frames are a quarter of a one-second tween, and the
// frame counts and expected values must change together. A tween reads its start through a getter
// or a Transform, writes each step back, and can be ended or rewound through its handle or its
// target. The ease tests need no engine; the others share the fixture's value, object and log.
constexpr float kEps = 1e-4f;

// One sample of a curve: at progress t the tween has covered the fraction `value` of its way. That
// fraction may leave 0..1, as InBack does with -0.0877 at the middle.
struct EasePoint {
    Ease ease;
    float t;
    float value;
};

TEST(Ease, KnownPointsOfTheCurves) {
    // InOutQuad is sampled at 0.25 and 0.75 because a symmetric in-out curve passes through 0.5 at
    // its middle, which would tell nothing about its shape. At 0.25 it gives 2 * 0.25 * 0.25 =
    // 0.125.
    const EasePoint points[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(EaseName(p.ease));
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.value, kEps);
    }
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndHasAName) {
    // Walks the enumeration by number, so it relies on InOutBounce being the last value and on
    // there being no gaps. A curve added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        // The ends are compared exactly: a tween has to land on its end value without a rounding
        // error.
        EXPECT_EQ(EaseValue(e, 0), 0);
        EXPECT_EQ(EaseValue(e, 1), 1);
        EXPECT_EQ(EaseValue(e, -2), 0);  // clamped
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    // An unknown name gives an empty result instead of falling back to some curve.
    EXPECT_FALSE(EaseFromName("Wobbly"));
}

class TweenTest : public test::WorldTest {
protected:
    // A float tween of `value` from its current value to `to`; the test outlives it.
    Tween Value(float to, float duration) {
        // The test body runs outside any component and this tween has no target, so it has to be
        // declared unowned or it would be refused. The callbacks go through `this`, so tests can
        // change `value` while the tween runs.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration).Unowned();
    }

    // The engine sits in the base class and is built first, so it can be used in this initialiser.
    // The engine owns the object; a test that destroys it must not use this reference afterwards.
    SceneObject& object = engine.CreateObject("mover");
    float value = 0;
    test::LogCapture log;  // after the engine: sees this test's lines only
};

TEST_F(TweenTest, FollowsItsEaseOverTheDuration) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBounce}) {
        SCOPED_TRACE(EaseName(ease));
        // The tween reads its start from `value`, so the 10 left by the previous ease has to be
        // cleared.
        value = 0;
        Tween t = Value(10, 1).SetEase(ease);
        engine.RunFrames(15);
        // InBack is below zero here, which also shows that the written value is not clamped to the
        // range between start and end.
        EXPECT_NEAR(value, 10 * EaseValue(ease, 0.25f), 1e-3f);
        engine.RunFrames(30);
        EXPECT_NEAR(value, 10 * EaseValue(ease, 0.75f), 1e-3f);
        engine.RunFrames(15);
        EXPECT_EQ(value, 10);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST_F(TweenTest, OnlyTimeAfterTheMakingFrameCounts) {
    class Maker : public Component {
    public:
        float* value = nullptr;
        void Update() override {
            // Makes the tween once, in the second frame; later updates must not start another one.
            if (Time::frameCount() != 2) return;
            Tweens::To([this] { return *value; }, [this](float v) { *value = v; }, 10.0f, 0.5f)
                .SetEase(Ease::Linear)
                .OnComplete([this] {
                    // Chained from step 7: starts with the next frame, not in this walk.
                    Tweens::To([this] { return *value; }, [this](float v) { *value = v; }, 0.0f, 0.5f)
                        .SetEase(Ease::Linear);
                });
        }
    };
    object.AddComponent<Maker>().value = &value;
    engine.RunFrames(2);
    // The tween was made during frame 2, and that frame adds nothing to its time.
    EXPECT_EQ(value, 0);
    engine.RunFrames(15);
    // Frame 17: 15 of the tween's 30 frames have counted, so it is halfway.
    EXPECT_NEAR(value, 5, kEps);
    engine.RunFrames(15);  // frame 32: the first tween ends, the chained one has not moved yet
    EXPECT_EQ(value, 10);
    engine.RunFrames(15);
    // Frame 47: the chained tween read 10 as its start and is halfway down to 0.
    EXPECT_NEAR(value, 5, kEps);
}

TEST_F(TweenTest, DefaultsComeFromTheSettings) {
    Tween t = Value(10, 1);
    Time::SetTimeScale(0);
    engine.RunFrames(30);  // real time by default: runs while the game is paused
    EXPECT_NEAR(value, 10 * EaseValue(TweenSettings::defaultEase, 0.5f), 1e-3f);
    // The check above reads the setting itself and would pass with another default ease, so the
    // value is pinned here.
    EXPECT_EQ(TweenSettings::defaultEase, Ease::OutQuad);
    EXPECT_TRUE(TweenSettings::defaultRealTime);
}

TEST_F(TweenTest, RealTimeRunsWhilePausedAndGameTimeFreezes) {
    float game = 0, real = 0;
    Tweens::To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 1).Unowned().SetUpdate(false).SetEase(Ease::Linear);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1).Unowned().SetUpdate(true).SetEase(Ease::Linear);
    engine.RunFrames(15);
    Time::SetTimeScale(0);
    engine.RunFrames(30);
    // The game-time tween counted only the 15 frames before the pause, 15/60 = 0.25. The real-time
    // one counted all 45, giving 0.75.
    EXPECT_NEAR(game, 0.25f, kEps);
    EXPECT_NEAR(real, 0.75f, kEps);
    Time::SetTimeScale(1);
    engine.RunFrames(15);
    EXPECT_NEAR(game, 0.5f, kEps);
    EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    Tween t = Value(10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    engine.RunFrames(10);
    EXPECT_EQ(value, 0);
    value = 4;  // changed during the delay: the tween starts from here
    engine.RunFrames(20);
    // The 10 + 20 frames use up the delay exactly, so the tween stands at its start. Had it read
    // that start when it was made, it would have written 0 over the 4.
    EXPECT_NEAR(value, 4, kEps);
    engine.RunFrames(15);
    // Halfway from 4 to 10: 4 + 6 * 0.5 = 7.
    EXPECT_NEAR(value, 7, kEps);
    EXPECT_TRUE(t.IsPlaying());
    engine.RunFrames(15);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, CompletionCallbacksRunOnceWhicheverWayItEnds) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and get the tween
        // as an argument.
        void (*end)(Tween&);
        float value;
        int completions;
    };
    // Complete is called twice to show that the second call does not run the callback again. A
    // plain Kill leaves the value where 15 of 60 frames brought it, at 2.5.
    const Case cases[] = {
        {"runs out", [](Tween&) {}, 10, 1},
        {"Complete", [](Tween& t) { t.Complete(); t.Complete(); }, 10, 1},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10, 1},
        {"Kill", [](Tween& t) { t.Kill(); }, 2.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completions = 0, updates = 0;
        Tween t = Value(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
        engine.RunFrames(15);
        c.end(t);
        // Goes past the natural end at frame 60, so a tween that kept running after being ended
        // would change the value or the count.
        engine.RunFrames(60);
        EXPECT_FALSE(t.IsActive());
        EXPECT_NEAR(value, c.value, kEps);
        EXPECT_EQ(completions, c.completions);
        // Only a lower bound, because the ways of ending differ in how many updates follow the
        // first 15 frames.
        EXPECT_GE(updates, 15);
    }
}

TEST_F(TweenTest, RewindGoesBackToTheStartAndWaits) {
    // A start other than zero tells going back to the start apart from resetting to zero.
    value = 2;
    Tween t = Value(10, 1).SetEase(Ease::Linear);
    engine.RunFrames(30);
    EXPECT_NEAR(value, 6, kEps);
    t.Rewind();
    // Rewind writes the start value at once, without waiting for a frame.
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    engine.RunFrames(10);
    EXPECT_EQ(value, 2);
    t.Play();
    engine.RunFrames(30);
    // Played again from the beginning: 2 + 8 * 0.5 = 6. If the earlier progress had been kept, the
    // value would be 10 by now.
    EXPECT_NEAR(value, 6, kEps);
}

TEST_F(TweenTest, TargetDestroyedStopsSilentlyAndKillByTargetEndsAll) {
    int completions = 0;
    Tweens::Move(object.transform(), vec3(10, 0, 0), 1).OnComplete([&] { ++completions; });
    // The last argument makes the object this tween's target, so it ends with the object although
    // it writes to the test's own value.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1, &object).OnComplete([&] { ++completions; });
    SceneObject& other = engine.CreateObject("other");
    Tween kept = Tweens::Scale(other.transform(), 2.0f, 1);
    // The move tween was given the transform but counts for the transform's object, so both tweens
    // are found.
    EXPECT_EQ(Tweens::ActiveCount(&object), 2);
    engine.RunFrames(10);
    engine.Destroy(object);
    engine.RunFrames(60);
    // Losing the target is not a completion, so neither callback runs even though 60 more frames
    // go by.
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 10);
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_TRUE(log.errors().empty());

    Tween a = Tweens::MoveX(other.transform(), 5, 1);
    Tween b = Tweens::Rotate(other.transform(), vec3(0, 90, 0), 1);
    Tween unrelated = Value(1, 1);
    // Returns how many tweens were ended. It takes effect without a frame, and a tween without
    // this target is left alone.
    EXPECT_EQ(Tweens::Kill(other.transform()), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
}

// Holds the tweened number inside a component, so the tween's callbacks point into something that
// goes away with its object.
struct Gauge : Component {
    float level = 0;
};

TEST_F(TweenTest, CompletingOrRewindingAfterTheTargetWentTouchesNothing) {
    // Component tweens keep a plain pointer to their target; a handle used after the target
    // is gone must not reach it, whichever way it is asked to end.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        SceneObject& holder = engine.CreateObject("holder");
        Gauge* g = &holder.AddComponent<Gauge>();
        int completions = 0;
        Tween t = Tweens::To([g] { return g->level; }, [g](float v) { g->level = v; }, 1.0f, 1, g)
                      .OnComplete([&] { ++completions; });
        engine.RunFrames(5);
        // No frame runs between this and the calls below, so they cannot rely on an update having
        // noticed that the target is gone.
        engine.DestroyImmediate(holder);
        if (way == 0) t.Complete();
        // Asks for completion without going through the handle; the callback must still not run
        // for a lost target.
        if (way == 1) Tweens::KillAll(true);
        if (way == 2) t.Rewind();
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenTest, RewindByTargetPutsTheTransformBack) {
    Transform& t = object.transform();
    t.SetLocalScale(vec3(1));
    Tweens::Scale(t, 0.0f, 1).SetEase(Ease::Linear);
    engine.RunFrames(30);
    // Halfway the scale is 0.5. Rewinding by target returns the number of tweens it put back and
    // restores the scale at once.
    EXPECT_EQ(Tweens::Rewind(t), 1);
    EXPECT_EQ(t.localScale(), vec3(1));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndEndsItsTween) {
    int completions = 0;
    Tween bad = Value(10, 1).OnUpdate([] { throw std::runtime_error("bad update"); }).OnComplete([&] { ++completions; });
    float other = 0;
    // Runs beside the throwing tween to show that an exception in one callback does not stop the
    // others from reaching their end.
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f).Unowned();
    engine.RunFrames(60);
    auto errors = log.errors();
    // One error over 60 frames means the tween ended at its first throw instead of throwing again
    // each frame. The assertion stops the test here because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad update"), std::string::npos);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyBegan) {
    int completions = 0;
    // Two loops are one pass out and one back, 30 frames each: 10 at frame 30, 5 at frame 45 and 0
    // at frame 60. The completion callback runs once for the whole tween, not once per pass.
    Value(10, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    engine.RunFrames(30);
    EXPECT_NEAR(value, 10, kEps);
    engine.RunFrames(15);
    EXPECT_NEAR(value, 5, kEps);
    engine.RunFrames(30);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, QuaternionAndVectorValuesTweenToo) {
    quat q(1, 0, 0, 0);
    vec4 colour(1, 1, 1, 1);
    Tweens::To([&] { return q; }, [&](quat v) { q = v; }, EulerToQuat(vec3(0, 90, 0)), 1).Unowned().SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](vec4 v) { colour = v; }, vec4(0, 0, 0, 0), 1).Unowned().SetEase(Ease::Linear);
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 4, 1).Unowned().SetEase(Ease::Linear);  // a plain int end
    engine.RunFrames(30);
    EXPECT_NEAR(QuatToEuler(q).y, 45, 1e-2f);
    EXPECT_NEAR(colour.a, 0.5f, kEps);
    EXPECT_NEAR(value, 2, kEps);
}

// ---------------------------------------------------------------- transform kinds

void ExpectNear(vec3 a, vec3 b, float eps = 1e-3f) {
    // Compares each axis by itself, so a failure tells which one is off. An eps of 0 demands an
    // exact match, used where a tween must land on its end.
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, MoveWorldLocalAndOneAxis) {
    SceneObject& parent = engine.CreateObject("parent");
    // The offset makes world and local positions differ, so a tween that mixed up the two spaces
    // would be 100 units off.
    parent.transform().SetPosition(vec3(100, 0, 0));
    object.transform().SetParent(&parent.transform(), false);
    Transform& t = object.transform();

    Tweens::Move(t, vec3(0, 1, 2), 0.5f);
    engine.RunFrames(30);
    ExpectNear(t.position(), vec3(0, 1, 2));

    Tweens::MoveLocal(t, vec3(1, 0, 0), 0.5f);
    engine.RunFrames(30);
    ExpectNear(t.position(), vec3(101, 0, 0));

    // One axis: the others stay live while it runs.
    Tweens::LocalMoveY(t, 5, 0.5f).SetEase(Ease::Linear);
    engine.RunFrames(15);
    vec3 p = t.localPosition();
    // Moves z while the y tween is running. A tween that wrote the whole vector back would lose
    // the 7.
    t.SetLocalPosition(vec3(p.x, p.y, 7));
    engine.RunFrames(15);
    ExpectNear(t.localPosition(), vec3(1, 5, 7));
    Tweens::MoveZ(t, 0, 0.5f);
    engine.RunFrames(30);
    ExpectNear(t.position(), vec3(101, 5, 0));
}

TEST_F(TweenTest, RotateTakesTheShortestWay) {
    Transform& t = object.transform();
    t.SetEulerAngles(vec3(0, 350, 0));
    // The short way from 350 to 30 is 40 degrees, so a quarter of it is 10 and reaches 360, which
    // is 0. The long way back would be at 270 by then.
    Tweens::Rotate(t, vec3(0, 30, 0), 1).SetEase(Ease::Linear);
    engine.RunFrames(15);
    EXPECT_NEAR(t.eulerAngles().y, 0, 1e-2f);  // through 0, not back through 180
    engine.RunFrames(45);
    EXPECT_NEAR(t.eulerAngles().y, 30, 1e-2f);

    Tweens::LookAt(t, t.position() + vec3(-1, 0, 0), 0.5f);
    engine.RunFrames(30);
    ExpectNear(t.forward(), vec3(-1, 0, 0));
}

// The heading of a rotation seen from above, in degrees.
float HeadingOf(quat q) {
    // Only x and z are used, so the height of the forward vector drops out: 0 is along +z, 90
    // along +x and -90 along -x.
    const vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(TweenTest, LookAtWithTheVerticalLockedTurnsOnlyTheHeading) {
    struct Case {
        const char* name;
        vec3 startEuler;  // pitch, yaw, roll
        vec3 toPoint;     // from the origin
        float endHeading;
        float midHeading;  // halfway, linear ease
    };
    // The end heading is atan2(x, z) of the point; the middle is half of the shorter turn. From
    // 170 to -174.29 that turn is 15.71 degrees through 180, so the middle is 170 + 7.86 = 177.86.
    // With the point straight behind, both ways are equally long, and the expected 90 fixes the
    // turn toward +x.
    const Case cases[] = {
        {"upright, a quarter turn left", {0, 0, 0}, {-3, 5, 0}, -90, -45},
        {"pitched down and rolled", {25, 10, -15}, {4, -2, 4}, 45, 27.5f},
        {"pitched up, shortest way through 180", {-30, 170, 0}, {-1, 0, -10}, -174.29f, 177.86f},
        {"rolled, target straight behind", {0, 0, 40}, {0, 1, -5}, 180, 90},
    };
    Transform& t = object.transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetPosition(vec3(0));
        t.SetEulerAngles(c.startEuler);
        const quat start = t.rotation();
        Tweens::LookAt(t, c.toPoint, 1, LookAxis::LockVertical).SetEase(Ease::Linear);
        engine.RunFrames(30);
        // Compared as an angle difference, because 180 and -180 are the same heading but 360 apart
        // as numbers.
        EXPECT_NEAR(DeltaAngle(HeadingOf(t.rotation()), c.midHeading), 0, 0.05f);
        engine.RunFrames(30);
        EXPECT_NEAR(DeltaAngle(HeadingOf(t.rotation()), c.endHeading), 0, 0.05f);
        // Pitch and roll as they were: undoing the yaw gives back the start rotation.
        const float yaw = DeltaAngle(HeadingOf(start), HeadingOf(t.rotation()));
        // The turn is about the world's up axis, so its inverse is multiplied on the left. On the
        // right it would turn about the object's own tilted axis.
        const quat unturned = glm::angleAxis(glm::radians(-yaw), kUp) * t.rotation();
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored.
        EXPECT_NEAR(std::abs(glm::dot(unturned, start)), 1, 1e-5f);
    }
}

TEST_F(TweenTest, LookAtWithTheVerticalLockedKeepsItsHeadingForAPointStraightAbove) {
    Transform& t = object.transform();
    t.SetEulerAngles(vec3(10, 60, 5));
    const quat start = t.rotation();
    // The point has no horizontal offset and so gives no heading to turn to. Starting at a yaw of
    // 60 makes a fall back to heading 0 visible.
    Tweens::LookAt(t, t.position() + vec3(0, 8, 0), 0.5f, LookAxis::LockVertical);
    engine.RunFrames(40);
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), start)), 1, 1e-6f);
}

TEST_F(TweenTest, JumpHopsAndLandsOnItsEnd) {
    Transform& t = object.transform();
    const vec3 end(0, 2, 10);
    Tweens::Jump(t, end, 3, 1, 1).SetEase(Ease::Linear);
    engine.RunFrames(30);
    ExpectNear(t.position(), vec3(0, 1 + 3, 5));  // the peak: mid-line plus the height
    engine.RunFrames(30);
    ExpectNear(t.position(), end, 0);

    t.SetPosition(vec3(0));
    // Two hops over 4 units in 60 frames: each takes 30 frames and covers 2 units, so the first
    // peak is at frame 15 and x = 1.
    Tweens::LocalJump(t, vec3(4, 0, 0), 1, 2, 1).SetEase(Ease::Linear);
    engine.RunFrames(15);
    ExpectNear(t.position(), vec3(1, 1, 0));  // top of the first hop
    engine.RunFrames(15);
    ExpectNear(t.position(), vec3(2, 0, 0));  // touching down between hops
    engine.RunFrames(30);
    ExpectNear(t.position(), vec3(4, 0, 0), 0);
}

TEST_F(TweenTest, PathRunsThroughItsWaypointsAtEvenSpeed) {
    Transform& t = object.transform();
    // The current position is the path's first point and is not listed, so the path is 20 units
    // long with the corner at 10.
    Tweens::Path(t, {vec3(10, 0, 0), vec3(10, 0, 10)}, 1).SetEase(Ease::Linear);
    engine.RunFrames(30);
    ExpectNear(t.position(), vec3(10, 0, 0));  // half the length: the corner
    engine.RunFrames(15);
    // Frame 45 is 15 of the 20 units, 5 past the corner.
    ExpectNear(t.position(), vec3(10, 0, 5));
    engine.RunFrames(15);
    ExpectNear(t.position(), vec3(10, 0, 10), 0);

    // A curve passes through its control points and ends on the last one.
    const std::vector<vec3> points{vec3(0), vec3(5, 0, 5), vec3(10, 0, 0)};
    PathOptions curve{PathType::CatmullRom, 10};
    EXPECT_EQ(Tweens::PathPoint(points, 0, curve), points[0]);
    EXPECT_EQ(Tweens::PathPoint(points, 1, curve), points[2]);
    ExpectNear(Tweens::PathPoint(points, 0.5f, curve), points[1]);  // symmetric curve: its middle

    t.SetPosition(vec3(0));
    // Leaves out points[0], because the tween starts from where the transform stands, just set to
    // the origin.
    Tweens::LocalPath(t, {vec3(5, 0, 5), vec3(10, 0, 0)}, 1, curve);
    engine.RunFrames(60);
    ExpectNear(t.position(), vec3(10, 0, 0), 0);
}

TEST_F(TweenTest, PathLookAheadTurnsTowardThePointAheadAndKeepsTheHeadingAtTheEnd) {
    Transform& t = object.transform();
    // An L: 10 along +x, then 10 along +z; a look 0.1 of the length (2 units) ahead.
    PathOptions look{PathType::Linear, 10, 0.1f};
    Tweens::Path(t, {vec3(10, 0, 0), vec3(10, 0, 10)}, 1, look).SetEase(Ease::Linear);
    engine.RunFrames(15);  // at x = 5: the point ahead is further along +x
    ExpectNear(t.forward(), vec3(1, 0, 0));
    engine.RunFrames(12);  // at x = 9: the point ahead lies past the corner, at (10, 0, 1)
    // Frame 27 is 9 units in, and 2 more reach 11, one past the corner. From (9, 0, 0) to (10, 0,
    // 1) the direction is (1, 0, 1).
    ExpectNear(t.forward(), glm::normalize(vec3(1, 0, 1)));
    engine.RunFrames(33);  // arrived: the point ahead is where she stands, the heading stays
    ExpectNear(t.position(), vec3(10, 0, 10), 0);
    ExpectNear(t.forward(), vec3(0, 0, 1));

    // Without the option a path leaves the rotation alone.
    t.SetRotation(quat(1, 0, 0, 0));
    t.SetPosition(vec3(0));
    // Runs toward -x, away from the forward direction, so a path that turned the object would be
    // noticed.
    Tweens::Path(t, {vec3(-10, 0, 0)}, 1);
    engine.RunFrames(30);
    ExpectNear(t.forward(), kForward);
}

}  // namespace
}  // namespace rw
