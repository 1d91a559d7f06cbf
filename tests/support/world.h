#pragma once
// Fixtures of a clean world. CleanTest: every part of the process-wide state (support/
// world_parts.h) reset when the test begins and again when it ends, whether it passed or not,
// an empty data folder and an empty run store. WorldTest: that and a fresh headless engine.
//
//   class PickupTest : public rw::test::WorldTest { ... };
//   TEST_F(PickupTest, ...) { engine.CreateObject("food"); engine.RunFrames(3); }
//
// The resets run in the constructor and the destructor, so members of a derived fixture (a data
// folder scope, a log capture) act inside the clean world, and in TearDown too. A derived
// TearDown should end with WorldTest::TearDown().
#include <optional>

#include "platform/engine/engine.h"
#include "support/world_parts.h"

namespace rw::test {

class CleanTest : public ::testing::Test {
protected:
    CleanTest() { ResetWorld(); }
    ~CleanTest() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
};

class WorldTest : public CleanTest {
protected:
    ~WorldTest() override { own_.reset(); }
    // The engine goes first, while the derived fixture's members that its objects may still
    // use are alive; then the world is reset.
    void TearDown() override {
        own_.reset();
        CleanTest::TearDown();
    }

private:
    std::optional<Engine> own_{std::in_place};

protected:
    Engine& engine = *own_;
};

}  // namespace rw::test
