#pragma once
// The process-wide state that tests share, as a list of parts each with its reset.
//
// Every test program runs ResetWorld() before and after each test (WorldListener, installed by
// the shared main in world/main.cpp), so even a plain TEST() cannot leak into the next one, and
// a failed assertion cannot either. The parts of each library live in world/<library>.cpp and
// are linked into the programs that link that library (runway_test in cmake/runway.cmake).
// A new global goes into its library's part file and into the table of test_world.cpp.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rw::test {

// What every test's random numbers start from.
constexpr unsigned kWorldSeed = 1;

struct WorldPart {
    // Lower goes first: the services and their threads before the state their last jobs use,
    // the log last.
    int order = 50;
    std::string name;
    std::function<void()> reset;
    // What a reset cannot undo ("" when there is nothing): an engine still running.
    std::function<std::string()> leak;
};

// For the part files' start-up. Returns true.
bool AddWorldPart(int order, std::string name, std::function<void()> reset,
                  std::function<std::string()> leak = {});
// In reset order.
const std::vector<WorldPart>& WorldParts();
void ResetWorld();
// "part: what", for each leak.
std::vector<std::string> WorldLeaks();

// Resets the world around each test; a leak fails the test that left it.
class WorldListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

}  // namespace rw::test
