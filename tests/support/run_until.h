#pragma once
// Engine frames until a condition holds, for answers that come from worker threads; the limit of
// real time leaves room for sanitizer builds on two cores.
#include <chrono>
#include <thread>

#include "platform/engine/engine.h"

namespace rw::test {

// Whether done() held before the limit.
template <class F>
bool RunUntil(Engine& engine, F&& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        engine.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace rw::test
