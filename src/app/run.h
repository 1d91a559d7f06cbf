#pragma once
// The three ways a run goes: headless on a simulated clock, a screenshot at a game time, or a window.
#include <functional>

#include "app/options.h"
#include "app/run_stats.h"

namespace rw {
class Engine;
}

namespace app {

// What a run does around its frames, the same in a window and headless.
struct RunHooks {
    std::function<void(rw::Engine&)> beforeFrame;  // the bot: the input a person would give now
    std::function<bool()> finished;                // the level's result is known (--until-result)
    std::function<bool()> failed;                  // the game cannot go on (a bad level file)
    RunStats* stats = nullptr;                     // --stats
};

// Game seconds an --until-result run may take before it gives up.
constexpr float kUntilResultLimit = 900;

// Each returns the process exit status.
int RunHeadless(rw::Engine& engine, const Options& options, const RunHooks& hooks = {});
int RunScreenshot(rw::Engine& engine, const Options& options, const RunHooks& hooks = {});
int RunWindow(rw::Engine& engine, const Options& options, const RunHooks& hooks = {});

}  // namespace app
