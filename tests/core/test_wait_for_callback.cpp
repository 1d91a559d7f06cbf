// A routine waiting on a callback-style operation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/wait_for_callback.h"
#include "platform/engine/engine.h"

namespace {

using Wait = WaitForCallback<int, std::string, bool>;

// Runs one wait and copies its three results into fields, so a test can read them after the
// routine has ended.
class Waiter : public rw::Component {
public:
    std::function<void(Wait::Completion)> operation;
    // Kept so that the test can complete the operation frames after it was started.
    Wait::Completion pending;
    bool resumed = false;
    int frameResumed = -1;
    int r1 = 0;
    std::string r2;
    bool r3 = false;

    rw::Routine Run() {
        // The wait lives in the coroutine's frame, so its results can still be read after the
        // co_await.
        Wait wait(operation);
        co_await wait;
        resumed = true;
        frameResumed = rw::Time::frameCount();
        r1 = wait.result1();
        r2 = wait.result2();
        r3 = wait.result3();
    }
};

TEST(WaitForCallbackTest, TheRoutineResumesOnTheFirstCheckAfterTheCompletion) {
    rw::Engine engine;
    auto& w = engine.CreateObject("w").AddComponent<Waiter>();
    int calls = 0;
    w.operation = [&](Wait::Completion done) {
        ++calls;
        w.pending = done;
    };
    w.StartRoutine(w.Run());
    EXPECT_EQ(calls, 1);  // called at once
    engine.RunFrames(5);
    EXPECT_FALSE(w.resumed);

    w.pending(7, "seven", true);
    engine.RunFrames(1);
    EXPECT_TRUE(w.resumed);
    // Equal counts mean that no extra frame passed before the routine went on.
    EXPECT_EQ(w.frameResumed, rw::Time::frameCount());
    EXPECT_EQ(w.r1, 7);
    EXPECT_EQ(w.r2, "seven");
    EXPECT_TRUE(w.r3);
}

TEST(WaitForCallbackTest, WithoutACallbackTheWaitNeverEnds) {
    rw::Engine engine;
    auto& w = engine.CreateObject("w").AddComponent<Waiter>();
    // The operation is an empty function here, so nothing can ever complete the wait; 120 frames
    // stand for never.
    w.StartRoutine(w.Run());
    engine.RunFrames(120);
    EXPECT_FALSE(w.resumed);
}

}  // namespace
