#include "bot/bot_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

WeightBand WantedWeight(std::string_view kind) {
    // Inside the rules' limits with a margin: food comes in steps of 5 to 20.
    if (kind == "GlassPlatform") return {0, 45};
    if (kind == "HeavyWall") return {60, 100};
    if (kind == "Hole") return {0, 10};
    if (kind == "HorizontalBar") return {0, 65};
    if (kind == "SecondFloor") return {80, 100};
    if (kind == "HentaiMan") return {75, 100};
    if (kind == "MattressSeries" || kind == "BedTapTap") return {0, 100};
    return {20, 50};
}

float ValueOf(const SeenThing& thing, int weightThen, WeightBand wanted, BotDiet diet) {
    const bool food = thing.kind == SightKind::FastFood || thing.kind == SightKind::HealthFood;
    if (food && diet != BotDiet::Win) {
        const bool wantedKind = (thing.kind == SightKind::FastFood) == (diet == BotDiet::Fat);
        return wantedKind ? 30.0f : -30.0f;
    }
    switch (thing.kind) {
        case SightKind::Lipstick: return 10.0f * static_cast<float>(std::max(1, thing.amount));
        case SightKind::Key: return 8;
        case SightKind::Mud: return -15;
        case SightKind::FastFood:
        case SightKind::HealthFood: {
            // Food is worth how much closer to the wanted band it brings her.
            auto distance = [&](int w) {
                return static_cast<float>(std::max({0, wanted.min - w, w - wanted.max}));
            };
            const int after = std::clamp(weightThen + thing.amount, 0, 100);
            return distance(weightThen) - distance(after) - 0.5f;  // a little against needless food
        }
    }
    return 0;
}

namespace {
constexpr float kJustPassed = 1.5f;  // units behind her that an item's trigger still reaches
}  // namespace

float PlanX(const BotSight& sight, const BotPlanConfig& config) {
    std::vector<const SeenThing*> ahead;
    for (const SeenThing& t : sight.ahead) {
        // A thing just passed still touches her for a moment: moving away from it too soon takes it.
        if (t.z > sight.z - kJustPassed && t.z - sight.z <= config.lookAhead) ahead.push_back(&t);
    }
    std::sort(ahead.begin(), ahead.end(), [](const SeenThing* a, const SeenThing* b) { return a->z < b->z; });

    float bestX = sight.x, bestValue = -std::numeric_limits<float>::infinity();
    const float half = sight.roadHalfWidth;
    for (int i = 0; i < config.places; ++i) {
        const float x = config.places == 1 ? 0 : -half + 2 * half * static_cast<float>(i) / (config.places - 1);
        // Run at x from where she can reach it: what lies on the way there, and on x after.
        int weight = sight.weight;
        float value = 0;
        for (const SeenThing* t : ahead) {
            const float seconds = std::max(0.0f, t->z - sight.z) / sight.forwardSpeed;
            const float reach = sight.sideSpeed * seconds;
            const float xThen = sight.x + std::clamp(x - sight.x, -reach, reach);
            if (std::abs(t->x - xThen) > config.pickupRadius) continue;
            // Nearer things count more: the far ones may still be planned for later.
            const float weightFar = 1.0f / (1.0f + seconds);
            value += weightFar * ValueOf(*t, weight, sight.wanted, config.diet);
            if (t->kind == SightKind::FastFood || t->kind == SightKind::HealthFood) {
                weight = std::clamp(weight + t->amount, 0, 100);
            }
        }
        value -= 0.05f * std::abs(x - sight.x);  // steady hands
        if (value > bestValue + 1e-4f) {
            bestValue = value;
            bestX = x;
        }
    }
    return bestX;
}

float ChooseWall(const std::vector<SeenWall>& walls) {
    const SeenWall* lightest = nullptr;
    for (const SeenWall& w : walls) {
        if (!lightest || w.number < lightest->number) lightest = &w;
    }
    return lightest ? lightest->x : 0.0f;
}
