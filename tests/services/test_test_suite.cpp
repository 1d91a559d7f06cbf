// The debug switch turns the engine's log on or off at creation.
#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/engine/engine.h"
#include "services/test_suite.h"

using rw::test::LogCapture;

namespace {

TEST(TestSuiteTest, TheLogIsOnExactlyWhenEnabled) {
    for (bool enable : {false, true}) {
        LogCapture log;  // switches the log on
        rw::Engine engine;
        auto& object = engine.CreateObject("TestSuite");
        {
            rw::AwakeBatch batch(engine);
            object.AddComponent<TestSuite>().enable = enable;
        }
        EXPECT_EQ(rw::Log::Enabled(), enable);
        rw::Log::Info("a line");
        EXPECT_EQ(log.size(), enable ? 1u : 0u);
    }
}

}  // namespace
