// Timed routines: each kind of wait, ownership by the object, error containment, nesting.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "support/log_capture.h"
#include "support/world.h"

namespace rw {
namespace {

// Bare component to start routines from. Its update count shows that frames went on running after
// a routine failed.
class Host : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Counts its own destruction, to see that a coroutine frame was freed.
struct Probe {
    // Written from the destructor, so the counter must outlive the coroutine frame that holds the
    // probe.
    int* freed;
    ~Probe() { ++*freed; }
};

class RoutineTest : public test::WorldTest {
protected:
    // Routines still running at the end free their frames into these (the engine goes in TearDown).
    int freed = 0, steps = 0;
    SceneObject& object = engine.CreateObject("runner");
    Host& host = object.AddComponent<Host>();
    test::LogCapture logged;  // after the engine: sees this test's lines only
};

// Stores the frame in which the wait ended. The wait is taken by value and so lives in the
// coroutine frame, while the int behind at belongs to the caller and keeps its start value, -1 in
// these tests, for as long as the wait lasts.
template <class W>
Routine MarkAfter(W wait, int* at) {
    // The move passes the wait on as an rvalue. Awaiting an object that stays with the caller is a
    // different form, which waitRef covers further down.
    co_await std::move(wait);
    *at = Time::frameCount();
}

struct WaitCase {
    const char* name;
    float timeScale;
    // A factory rather than a ready routine, so that the coroutine is made only once the case's
    // engine exists and the address for its result is known.
    std::function<Routine(int*)> make;
    int resumedAt;  // frame; -1: still waiting after 120 frames
};

// The expected frames follow from steps of 1/60 second: 0.5 s is 30 frames at full speed and 60 at
// half speed. At time scale 0 the game clock adds nothing, so even 0.1 s never ends, while the
// realtime wait still takes its 30 frames.
TEST(RoutineWaits, EachWaitResumesOnTheRightFrame) {
    const WaitCase cases[] = {
        {"next frame", 1, [](int* at) { return MarkAfter(NextFrame(), at); }, 1},
        {"co_await nullptr", 1, [](int* at) { return MarkAfter(nullptr, at); }, 1},
        {"zero seconds still waits a frame", 1, [](int* at) { return MarkAfter(WaitForSeconds(0), at); }, 1},
        {"game seconds", 1, [](int* at) { return MarkAfter(WaitForSeconds(0.5f), at); }, 30},
        {"game seconds at half speed", 0.5f, [](int* at) { return MarkAfter(WaitForSeconds(0.5f), at); }, 60},
        {"game seconds paused", 0, [](int* at) { return MarkAfter(WaitForSeconds(0.1f), at); }, -1},
        {"real seconds paused", 0, [](int* at) { return MarkAfter(WaitForSecondsRealtime(0.5f), at); }, 30},
        {"until", 1, [](int* at) { return MarkAfter(WaitUntil([] { return Time::frameCount() >= 5; }), at); }, 5},
        {"while", 1, [](int* at) { return MarkAfter(WaitWhile([] { return Time::frameCount() < 7; }), at); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Expected frames are counted from the start of an engine, so each case needs a new one,
        // and its time scale is set before the routine starts.
        Engine local;
        auto& h = local.CreateObject("o").AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        int at = -1;
        h.StartRoutine(c.make(&at));
        // Stops at the first mark; the limit of 120 ends the case that never resumes and leaves at
        // as -1.
        for (int i = 0; i < 120 && at < 0; ++i) local.RunFrames(1);
        EXPECT_EQ(at, c.resumedAt);
    }
}

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
    std::vector<std::string> log;
    // The vector comes in as a parameter instead of a capture: a coroutine frame keeps its
    // parameters, but a lambda's captures stay in the closure object and are lost with it.
    auto body = [](std::vector<std::string>& out) -> Routine {
        out.push_back("before");
        co_await NextFrame();
        out.push_back("after");
    };
    RoutineHandle h = host.StartRoutine(body(log));
    // No frame has run yet, so this line was written inside StartRoutine itself.
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_TRUE(engine.routines().IsRunning(h));
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(engine.routines().IsRunning(h));
}

// Holds a routine back until open is set, and counts how often it is asked.
class Gate : public CustomYieldInstruction {
public:
    bool open = false;
    int checks = 0;
    bool keepWaiting() override {
        ++checks;
        return !open;
    }
};

// Starting does not ask the gate. Frames 1 to 3 find it closed and frame 4 finds it open, which
// makes four checks and a resume in frame 4.
TEST_F(RoutineTest, CustomInstructionIsCheckedOncePerFrame) {
    Gate byRef;
    auto shared = std::make_shared<Gate>();
    int refAt = -1, sharedAt = -1;
    // Awaits the caller's own gate, which therefore has to live until the wait has ended.
    auto waitRef = [](Gate& g, int* at) -> Routine {
        co_await g;
        *at = Time::frameCount();
    };
    host.StartRoutine(waitRef(byRef, &refAt));
    // The pointer is copied into the routine, so two owners exist until the test resets its own;
    // the weak pointer below adds none.
    host.StartRoutine(MarkAfter(shared, &sharedAt));
    std::weak_ptr<Gate> watch = shared;
    engine.RunFrames(3);
    byRef.open = true;
    shared->open = true;
    shared.reset();  // the routine keeps it alive
    engine.RunFrames(3);
    EXPECT_EQ(refAt, 4);
    EXPECT_EQ(sharedAt, 4);
    EXPECT_EQ(byRef.checks, 4);
    EXPECT_TRUE(watch.expired());  // released once the wait ended
}

// With frames at 0 the loop never suspends and the whole body runs inside the caller's co_await.
Routine Inner(std::vector<std::string>& log, int frames) {
    log.push_back("inner start");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log.push_back("inner end " + std::to_string(Time::frameCount()));
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log, 0);  // ends without waiting: the outer goes straight on
    co_await Inner(log, 2);
    log.push_back("outer end " + std::to_string(Time::frameCount()));
}

// Outer gets through the first Inner and into the second before any frame has run, hence "inner
// end 0". The second Inner uses frames 1 and 2, and Outer goes on in frame 2 as well, not one
// frame later.
TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    std::vector<std::string> log;
    host.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end 0", "inner start"}));
    engine.RunFrames(2);
    EXPECT_EQ(log.back(), "outer end 2");
    EXPECT_EQ(log[log.size() - 2], "inner end 2");
}

// 0.25 s is 15 frames. The waiter may notice the end in that same frame or in the next, so both 15
// and 16 pass.
TEST_F(RoutineTest, WaitForRoutineWaitsForAnotherStartedRoutine) {
    int doneAt = -1, waiterAt = -1;
    RoutineHandle first = host.StartRoutine(MarkAfter(WaitForSeconds(0.25f), &doneAt));
    host.StartRoutine(MarkAfter(WaitForRoutine{first}, &waiterAt));
    engine.RunFrames(20);
    EXPECT_EQ(doneAt, 15);
    EXPECT_GE(waiterAt, 15);
    EXPECT_LE(waiterAt, 16);
}

// Steps once when started and once per frame after that. It never returns, so the probe can only
// be destroyed when the coroutine frame is freed from outside. Both pointers must stay valid until
// then.
Routine Forever(int* freed, int* steps) {
    Probe probe{freed};
    for (;;) {
        ++*steps;
        co_await NextFrame();
    }
}

// Starting gives step 1 and three frames bring it to 4. An end that acts at once leaves it there;
// a queued one allows a fifth step.
TEST(RoutineOwnership, RoutineEndsWithItsObject) {
    struct Case {
        const char* name;
        std::function<void(Engine&, SceneObject&)> end;
        int steps;  // a queued destroy lets the next frame's step 5 run before step 9
    };
    const Case cases[] = {
        {"destroyed at once", [](Engine& e, SceneObject& o) { e.DestroyImmediate(o); }, 4},
        {"destroyed", [](Engine& e, SceneObject& o) { e.Destroy(o); }, 5},
        {"parent destroyed", [](Engine& e, SceneObject& o) { e.Destroy(o.transform().parent()->sceneObject()); }, 5},
        {"deactivated", [](Engine&, SceneObject& o) { o.SetActive(false); }, 4},
        {"parent deactivated", [](Engine&, SceneObject& o) { o.transform().parent()->sceneObject().SetActive(false); }, 4},
        {"component destroyed", [](Engine& e, SceneObject& o) { e.Destroy(*o.GetComponent<Host>()); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        SceneObject& parent = local.CreateObject("parent");
        SceneObject& child = local.CreateObject("child", &parent.transform());
        // The plain references dangle once a case has destroyed its objects. These Refs turn false
        // instead and tell whether the objects may still be used.
        Ref<SceneObject> childRef(&child), parentRef(&parent);
        int freed = 0, steps = 0;
        child.AddComponent<Host>().StartRoutine(Forever(&freed, &steps));
        local.RunFrames(3);
        c.end(local, child);
        local.RunFrames(3);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(local.routines().runningCount(), 0u);
        if (!childRef || !parentRef) continue;
        // Reactivation does not bring a routine back.
        parent.SetActive(true);
        // Either object may be the one that was switched off, so both are switched on before
        // looking for further steps.
        child.SetActive(true);
        local.RunFrames(2);
        EXPECT_EQ(steps, c.steps);
    }
}

// Unlike deactivating the object, disabling the component ends nothing: one step at the start and
// three frames give 4.
TEST_F(RoutineTest, DisabledComponentKeepsItsRoutines) {
    host.StartRoutine(Forever(&freed, &steps));
    host.SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(freed, 0);
}

// A steps at the start and in frame 1, then stops at 2. B also gets frame 2 and stops at 3.
TEST_F(RoutineTest, StopRoutineAndStopAllFreeTheFrames) {
    int& freedA = freed;
    int freedB = 0, stepsA = 0, stepsB = 0;
    RoutineHandle a = host.StartRoutine(Forever(&freedA, &stepsA));
    host.StartRoutine(Forever(&freedB, &stepsB));
    engine.RunFrames(1);
    host.StopRoutine(a);
    // No frame has run since the stop, so the coroutine frame was freed inside the call.
    EXPECT_EQ(freedA, 1);
    engine.RunFrames(1);
    EXPECT_EQ(stepsB, 3);
    host.StopAllRoutines();
    EXPECT_EQ(freedB, 1);
    host.StopRoutine(a);  // stale handle: nothing
    engine.RunFrames(1);
    EXPECT_EQ(stepsA, 2);
    EXPECT_EQ(stepsB, 3);
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsObjectMidStep) {
    bool ranOn = false;
    auto selfStop = [](Host& h, int* freed, bool* ranOn) -> Routine {
        Probe probe{freed};
        co_await NextFrame();
        // The body is still executing here, so its frame must not be destroyed under it. It runs
        // on to the next co_await and is never resumed from there.
        h.StopAllRoutines();
        co_await NextFrame();
        *ranOn = true;
    };
    host.StartRoutine(selfStop(host, &freed, &ranOn));
    engine.RunFrames(3);
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(ranOn);

    auto selfDestroy = [](Engine& e, SceneObject& o, int* freed) -> Routine {
        Probe probe{freed};
        co_await NextFrame();
        // The same with the owner gone: after this call the body must not touch o, which is
        // dangling.
        e.DestroyImmediate(o);
        co_await NextFrame();
    };
    SceneObject& doomed = engine.CreateObject("doomed");
    doomed.AddComponent<Host>().StartRoutine(selfDestroy(engine, doomed, &freed));
    engine.RunFrames(2);
    // Both routines count into the same variable, one each.
    EXPECT_EQ(freed, 2);
}

TEST_F(RoutineTest, ThrowEndsThatRoutineOnlyAndIsLogged) {
    // Throws either inside StartRoutine, before any wait, or in the first frame after it.
    auto thrower = [](bool atOnce) -> Routine {
        if (atOnce) throw std::runtime_error("bad start");
        co_await NextFrame();
        throw std::runtime_error("bad step");
    };
    // The exception leaves the inner routine through this co_await and ends the outer one too, yet
    // the pair logs a single error.
    auto nestedThrower = [](auto& inner) -> Routine { co_await inner(false); };
    host.StartRoutine(Forever(&freed, &steps));
    // The exception does not come out of StartRoutine; it is logged at once, together with the
    // object's name.
    host.StartRoutine(thrower(true));
    auto errors = logged.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad start"), std::string::npos);
    EXPECT_NE(errors[0].find("runner"), std::string::npos);

    host.StartRoutine(thrower(false));
    host.StartRoutine(nestedThrower(thrower));
    auto condition = [](int* calls) -> Routine {
        co_await WaitUntil([calls]() -> bool {
            if (++*calls == 2) throw std::runtime_error("bad condition");
            return false;
        });
    };
    int calls = 0;
    host.StartRoutine(condition(&calls));
    // Frame 1 brings both "bad step" errors and a first false from the condition. Frame 2 makes
    // the condition throw, and frame 3 does not call it again.
    engine.RunFrames(3);
    errors = logged.errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[1].find("bad step"), std::string::npos);
    EXPECT_NE(errors[2].find("bad step"), std::string::npos);
    EXPECT_NE(errors[3].find("bad condition"), std::string::npos);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(steps, 4);        // the healthy routine went on
    EXPECT_EQ(host.updates, 3);  // and so did the frame
    EXPECT_EQ(engine.routines().runningCount(), 1u);
}

TEST_F(RoutineTest, RoutineStartedDuringResumeStepsOncePerFrame) {
    std::vector<int> frames;
    auto child = [](std::vector<int>& out) -> Routine {
        for (int i = 0; i < 3; ++i) {
            out.push_back(Time::frameCount());
            // The condition is already true, so only the rule of one step per frame keeps the loop
            // from finishing within frame 1.
            co_await WaitUntil([] { return true; });
        }
    };
    // This coroutine uses captures, which works because both closures are locals that live until
    // the test ends, long after it has finished.
    auto parent = [&](Host& h) -> Routine {
        co_await NextFrame();
        h.StartRoutine(child(frames));
    };
    host.StartRoutine(parent(host));
    engine.RunFrames(4);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    object.SetActive(false);
    // Calling Forever only creates the coroutine. The refusal drops it before its first step, so
    // even the counter at the top of the loop stays 0.
    RoutineHandle h = host.StartRoutine(Forever(&freed, &steps));
    EXPECT_FALSE(h);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(freed, 0);  // never started, so its body's locals never existed
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST(RoutineOwnership, EngineEndFreesEveryRoutine) {
    // Declared outside the block because the probes write to them while the engine is being
    // destroyed.
    int freed = 0, steps = 0;
    {
        Engine engine;
        engine.routines().Start(Forever(&freed, &steps));  // no owner
        engine.CreateObject("o").AddComponent<Host>().StartRoutine(Forever(&freed, &steps));
        engine.RunFrames(2);
        EXPECT_EQ(freed, 0);
    }
    EXPECT_EQ(freed, 2);
    // Two routines, each with one step at the start and two frames: 2 * 3 = 6.
    EXPECT_EQ(steps, 6);
}

}  // namespace
}  // namespace rw
