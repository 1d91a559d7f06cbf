// Headless runs measure service latencies on the engine's simulated clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/service_worker.h"
#include "support/world.h"

namespace rw {
namespace {

class ServiceClockTest : public test::WorldTest {};

TEST_F(ServiceClockTest, LatencyEndsOnTheSameSimulatedFrameHoweverFastTheMachine) {
    ServiceClock::FollowEngine(engine);
    ServiceWorker worker;
    std::atomic<int> doneAtFrame{-1};
    worker.Post([&] {
        worker.Sleep(0.1);  // six frames of 1/60 s
        doneAtFrame = engine.time().frameCount;
    });
    for (int frame = 0; frame < 12; ++frame) {
        engine.RunFrames(1);
        if (frame == 2) std::this_thread::sleep_for(std::chrono::milliseconds(150));  // wall time is no matter
    }
    // Due at the start of the frame after six: the frame count then still reads six.
    EXPECT_EQ(doneAtFrame.load(), 6);
}

TEST_F(ServiceClockTest, OnlyAWorkerWithAnAnswerDueIsWoken) {
    ServiceClock::FollowEngine(engine);
    ServiceWorker idle, busy;
    std::atomic<int> doneAtFrame{-1};
    busy.Post([&] {
        busy.Sleep(0.1);
        doneAtFrame = engine.time().frameCount;
    });
    std::vector<int> wakes;
    for (int frame = 0; frame < 12; ++frame) {
        engine.RunFrames(1);
        wakes.push_back(busy.clockWakes());
    }
    // Once to start the job, once when its latency ends on the seventh frame; never in between.
    EXPECT_EQ(wakes, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(doneAtFrame.load(), 6);
    EXPECT_EQ(idle.clockWakes(), 0);
}

TEST_F(ServiceClockTest, AJobPostedBetweenFramesWaitsForTheNextFrame) {
    ServiceClock::FollowEngine(engine);
    ServiceWorker worker;
    engine.RunFrames(3);
    std::atomic<bool> ran{false};
    worker.Post([&] { ran = true; });
    // Run beside the frame, it would answer on a frame that depends on how quick the thread is.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ran);
    engine.RunFrames(1);
    EXPECT_TRUE(ran);
}

TEST_F(ServiceClockTest, AJobWaitingForTheNextFrameRunsWhenTheClockTurnsRealOrTheWorkerStops) {
    ServiceClock::FollowEngine(engine);
    std::atomic<bool> ranAtStop{false};
    {
        ServiceWorker worker;
        worker.Post([&] { ranAtStop = true; });
    }
    EXPECT_TRUE(ranAtStop);

    ServiceWorker worker;
    std::atomic<bool> ran{false};
    worker.Post([&] { ran = true; });
    ServiceClock::UseRealTime();
    for (int i = 0; i < 200 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ran);
}

TEST_F(ServiceClockTest, JobsWithoutLatencyFinishBeforeTheNextFrame) {
    ServiceClock::FollowEngine(engine);
    ServiceWorker first, second;
    std::atomic<bool> chained{false};
    engine.RunFrames(1);
    first.Post([&] { second.Post([&] { chained = true; }); });
    engine.RunFrames(1);
    EXPECT_TRUE(chained) << "work posted from one worker to another is waited for too";
}

TEST_F(ServiceClockTest, SwitchingBackToRealTimeReleasesASleeper) {
    ServiceClock::FollowEngine(engine);
    ServiceWorker worker;
    std::atomic<bool> done{false};
    worker.Post([&] {
        worker.Sleep(1000);
        done = true;
    });
    engine.RunFrames(2);
    EXPECT_FALSE(done);
    ServiceClock::UseRealTime();
    for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace rw
