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

float ValueOf(const SeenThing& thing, int weightThen, WeightBand wanted, BotDiet diet, int beautyThen,
              std::optional<int> targetBeauty) {
    const bool food = thing.kind == SightKind::FastFood || thing.kind == SightKind::HealthFood;
    if (food && diet != BotDiet::Win) {
        const bool wantedKind = (thing.kind == SightKind::FastFood) == (diet == BotDiet::Fat);
        return wantedKind ? 30.0f : -30.0f;
    }
    switch (thing.kind) {
        case SightKind::Lipstick:
            if (targetBeauty && beautyThen + thing.amount > *targetBeauty) return -15;
            return 10.0f * static_cast<float>(std::max(1, thing.amount));
        case SightKind::Key: return 8;
        case SightKind::Mud: return targetBeauty && beautyThen > *targetBeauty ? 12.0f : -15.0f;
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

struct Leg {
    float value = 0;
    int weight = 0;
    int beauty = 0;
};

// Running at x from (fromX, fromZ) over the things [begin, end): what they are worth, and her
// weight and beauty after them.
Leg RunAt(float x, float fromX, float fromZ, const BotSight& sight, const BotPlanConfig& config,
          const std::vector<const SeenThing*>& ahead, size_t begin, size_t end, int weight, int beauty) {
    Leg leg{0, weight, beauty};
    for (size_t i = begin; i < end; ++i) {
        const SeenThing* t = ahead[i];
        auto xAt = [&](float z) {
            const float reach = sight.sideSpeed * std::max(0.0f, z - fromZ) / sight.forwardSpeed;
            return fromX + std::clamp(x - fromX, -reach, reach);
        };
        const float xThen = xAt(t->z);
        const float worth = ValueOf(*t, leg.weight, sight.wanted, config.diet, leg.beauty, sight.targetBeauty);
        if (worth < 0) {
            // What it wants to miss counts as met until it is surely missed, also when she
            // would still be sliding across it as she reaches it.
            const float xBefore = xAt(t->z - config.slideLength);
            const float lo = std::min(xBefore, xThen) - config.avoidRadius;
            const float hi = std::max(xBefore, xThen) + config.avoidRadius;
            if (t->x < lo || t->x > hi) continue;
        } else if (std::abs(t->x - xThen) > config.pickupRadius) {
            continue;
        }
        // Nearer things count more: the far ones may still be planned for later.
        const float seconds = std::max(0.0f, t->z - sight.z) / sight.forwardSpeed;
        leg.value += worth / (1.0f + seconds);
        if (t->kind == SightKind::FastFood || t->kind == SightKind::HealthFood) {
            leg.weight = std::clamp(leg.weight + t->amount, 0, 100);
        }
        if (t->kind == SightKind::Lipstick) leg.beauty = std::clamp(leg.beauty + t->amount, 0, 39);
        if (t->kind == SightKind::Mud) leg.beauty = std::max(0, leg.beauty - 1);
    }
    return leg;
}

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
    std::vector<float> places;
    for (int i = 0; i < config.places; ++i) {
        places.push_back(config.places == 1 ? 0 : -half + 2 * half * static_cast<float>(i) / (config.places - 1));
    }
    // Just clear of each thing on either side: the way past what is to be skipped.
    const float clear = config.avoidRadius + 0.1f;
    for (const SeenThing* t : ahead) {
        places.push_back(t->x);
        for (float x : {t->x - clear, t->x + clear}) {
            if (std::abs(x) <= half) places.push_back(x);
        }
    }
    // Two legs: the place for the nearest row, then the best place for the rest from there, so
    // taking something now is not given up for what lies further on the same line.
    size_t split = 0;
    if (!ahead.empty()) {
        float rowZ = ahead.front()->z;
        for (const SeenThing* t : ahead) {
            if (t->z > sight.z) {
                rowZ = t->z;
                break;
            }
        }
        while (split < ahead.size() && ahead[split]->z <= rowZ + 1.5f) ++split;
    }
    for (const float x : places) {
        const Leg first = RunAt(x, sight.x, sight.z, sight, config, ahead, 0, split, sight.weight, sight.beauty);
        // Steady hands: what the finger travels counts a little against a place.
        float value = first.value;
        if (split < ahead.size()) {
            const float rowZ = ahead[split - 1]->z;
            const float reach = sight.sideSpeed * (rowZ - sight.z) / sight.forwardSpeed;
            const float xAtRow = sight.x + std::clamp(x - sight.x, -reach, reach);
            float rest = -std::numeric_limits<float>::infinity(), restX = xAtRow;
            for (const float x2 : places) {
                const Leg second = RunAt(x2, xAtRow, rowZ, sight, config, ahead, split, ahead.size(), first.weight,
                                         first.beauty);
                const float v = second.value - 0.05f * std::abs(x2 - xAtRow);
                if (v > rest + 1e-4f) {
                    rest = v;
                    restX = x2;
                }
            }
            // Between equal plans, the one already on its way to the rest.
            value += rest - 0.05f * std::abs(xAtRow - sight.x) - 0.001f * std::abs(x - restX);
        } else {
            value -= 0.05f * std::abs(x - sight.x);
        }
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
