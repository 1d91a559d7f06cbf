/*
 * Keeps one list of parts sorted by order number, which the part files fill from their static
 * initialisers. Resets and leak queries both walk it from the front. The listener joins them: a
 * reset before each test, then the leaks reported and a second reset after it.
 */
#include <algorithm>

#include "support/world_parts.h"

namespace rw::test {
namespace {

std::vector<WorldPart>& Parts() {
    // A function static, so the list exists by the first registration, whichever file's
    // initialisers run first.
    static std::vector<WorldPart> parts;
    return parts;
}

}  // namespace

bool AddWorldPart(int order, std::string name, std::function<void()> reset, std::function<std::string()> leak) {
    auto& parts = Parts();
    // Finds the place after equal numbers: with 20, 30, 40 in the list, a new 30 lands just before
    // 40. Parts of equal order thus keep their registration order.
    auto at = std::upper_bound(parts.begin(), parts.end(), order,
                               [](int o, const WorldPart& p) { return o < p.order; });
    parts.insert(at, WorldPart{order, std::move(name), std::move(reset), std::move(leak)});
    return true;
}

const std::vector<WorldPart>& WorldParts() { return Parts(); }

void ResetWorld() {
    for (const WorldPart& part : Parts()) {
        if (part.reset) part.reset();
    }
}

std::vector<std::string> WorldLeaks() {
    std::vector<std::string> leaks;
    for (const WorldPart& part : Parts()) {
        if (!part.leak) continue;
        if (std::string what = part.leak(); !what.empty()) leaks.push_back(part.name + ": " + what);
    }
    return leaks;
}

void WorldListener::OnTestStart(const ::testing::TestInfo&) { ResetWorld(); }

void WorldListener::OnTestEnd(const ::testing::TestInfo&) {
    // Leaks are gathered before the reset, so they describe what the test itself left.
    for (const std::string& leak : WorldLeaks()) ADD_FAILURE() << "the test left " << leak;
    ResetWorld();
}

}  // namespace rw::test
