#pragma once
// The build's debug switch: the engine's log is on exactly when `enable` is set.
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class TestSuite : public rw::Component {
public:
    bool enable = false;  // scene data (the --log switch)

    void Awake() override;
    // The test-suite button: with the log on, a short routine and nothing else.
    void RunTestSuite();

private:
    rw::Routine TestRoutine();
};
