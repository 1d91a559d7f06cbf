// Animator controllers: a controller file through AnimatorControllerLibrary::LoadJson, then
// what the format promises of every controller it added.
// links: rw_engine
// seeds: data/anim/controllers/*.json
// max_len: 16384
// dict: fuzz/json.dict
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/engine/animator_controller.h"

namespace {

// Checks that every state name used as a link resolves through FindState; abort turns a broken
// promise into a crash the fuzzer reports.
void Check(const rw::AnimatorController& controller) {
    if (controller.name.empty() || controller.states.empty()) std::abort();
    for (const auto& state : controller.states) {
        if (state.name.empty() || !std::isfinite(state.speed) || !std::isfinite(state.length)) std::abort();
        // Written as !(x >= 0) so that NaN fails as well as a negative blend; x < 0 would let NaN
        // through.
        if (!(state.nextBlend >= 0) || controller.FindState(state.name) == nullptr) std::abort();
        // An empty next is allowed and names no state.
        if (!state.next.empty() && controller.FindState(state.next) == nullptr) std::abort();
    }
    for (const auto& transition : controller.transitions) {
        if (!(transition.blend >= 0) || controller.FindState(transition.to) == nullptr) std::abort();
        // An empty from or "*" is accepted without a lookup; any other value must name a state.
        if (!transition.from.empty() && transition.from != "*" && controller.FindState(transition.from) == nullptr) {
            std::abort();
        }
    }
    if (!controller.defaultState.empty() && controller.FindState(controller.defaultState) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new library for each input, so the size test below counts only what this input added.
    rw::AnimatorControllerLibrary library;
    const std::string error = library.LoadJson(rw::fuzz::Text(data, size), "fuzz.json");
    if (!error.empty() && library.size() != 0) std::abort();  // a bad file adds nothing
    for (const std::string& name : library.names()) Check(*library.Find(name));
    return 0;
}
