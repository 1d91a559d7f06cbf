/*
 * Passes the scene's switch to the engine-wide log flag, which in turn gates the test routine.
 */
#include "services/test_suite.h"

#include "platform/engine/log.h"

void TestSuite::Awake() { rw::Log::SetEnabled(enable); }

void TestSuite::RunTestSuite() {
    if (rw::Log::Enabled()) StartRoutine(TestRoutine());
}

rw::Routine TestSuite::TestRoutine() { co_await rw::WaitForSeconds(0.1f); }
