// Headless runs measure service latencies on the engine's simulated clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/service_worker.h"

namespace rw {
namespace {

class ServiceClockTest : public ::testing::Test {
protected:
    void TearDown() override { ServiceClock::UseRealTime(); }
    Engine engine;
};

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
