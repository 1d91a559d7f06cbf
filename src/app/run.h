#pragma once
// The three ways a run goes: headless on a simulated clock, a screenshot at a game time, or a window.
#include "app/options.h"

namespace rw {
class Engine;
}

namespace app {

// Each returns the process exit status.
int RunHeadless(rw::Engine& engine, const Options& options);
int RunScreenshot(rw::Engine& engine, const Options& options);
int RunWindow(rw::Engine& engine, const Options& options);

}  // namespace app
