#include "bot/bot_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

float ReachOf(SightKind kind) {
    // Half her body's width (0.45) and half the trigger's: lipstick 1.0 wide, food and keys 1.2,
    // a puddle 1.8.
    switch (kind) {
        case SightKind::Lipstick: return 0.95f;
        case SightKind::Mud: return 1.35f;
        case SightKind::Key:
        case SightKind::FastFood:
        case SightKind::HealthFood: return 1.05f;
    }
    return 1.05f;
}

SeenObstacle ObstacleOfKind(std::string_view kind, float z, float length, int limit,
                            const std::vector<int>& wallNumbers, int wallStep) {
    SeenObstacle o;
    o.z = z;
    o.end = z + length;
    // The wants keep a step of food (5 to 10) inside the limit.
    if (kind == "GlassPlatform") {
        o.must = WeightRules::Glass(limit < 0 ? 50 : limit);
        o.want = {0, std::max(0, o.must.max - 10)};
    } else if (kind == "Hole") {
        o.must = WeightRules::Hole(limit < 0 ? 10 : limit);
        o.want = {0, std::max(0, o.must.max - 5)};
    } else if (kind == "HorizontalBar") {
        o.must = WeightRules::Bar();
        o.want = {0, o.must.max - 10};
    } else if (kind == "SecondFloor") {
        o.must = WeightRules::SecondFloor(limit < 0 ? 75 : limit);
        o.want = {std::min(100, o.must.min + 10), 100};
    } else if (kind == "HeavyWall" && !wallNumbers.empty()) {
        for (int n : wallNumbers) o.wallCosts.push_back(WeightRules::WallCost(n, wallStep));
        const int lightest = *std::min_element(o.wallCosts.begin(), o.wallCosts.end());
        o.must = {std::min(lightest, 100), 100};
        o.want = {std::min(100, lightest + 10), 100};
    } else if (kind == "HentaiMan") {
        o.want = {WeightRules::kHentaiManHeavy + 5, 100};  // knocked over without a stop
    }
    return o;
}

EatingBands BandsAhead(const std::vector<SeenObstacle>& ahead, std::optional<WeightBand> endWeight) {
    auto firstWithLimit = [&](size_t from) {
        for (size_t i = from; i < ahead.size(); ++i) {
            if (!ahead[i].must.IsWhole()) return i;
        }
        return ahead.size();
    };
    const size_t first = firstWithLimit(0);
    if (first < ahead.size()) {
        const SeenObstacle& o = ahead[first];
        EatingBands bands{o.must, o.want, o.z};
        if (o.wallCosts.empty()) return bands;
        const size_t next = firstWithLimit(first + 1);
        const std::optional<WeightBand> after = next < ahead.size() ? std::optional(ahead[next].want) : endWeight;
        if (!after) return bands;
        // Heavy enough for a wall whose push leaves her where the next one wants her (or as
        // near it as her weight goes).
        int lo = 101, hi = -1;
        for (int cost : o.wallCosts) {
            lo = std::min(lo, std::min(100, cost + after->min));
            hi = std::max(hi, std::min(100, cost + after->max));
        }
        lo = std::max(lo, o.must.min);
        if (lo <= hi) bands.want = {lo, hi};
        return bands;
    }
    for (const SeenObstacle& o : ahead) {
        if (!o.want.IsWhole()) return {WeightRules::kAnyWeight, o.want};
    }
    return {WeightRules::kAnyWeight, endWeight.value_or(WeightBand{20, 50})};
}

float ValueOf(const SeenThing& thing, int weightThen, WeightBand wanted, BotDiet diet, int beautyThen,
              std::optional<int> targetBeauty, WeightBand must, int laterSupply) {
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
            const int after = std::clamp(weightThen + thing.amount, 0, 100);
            const int outBefore = must.DistanceFrom(weightThen), outAfter = must.DistanceFrom(after);
            // Past the limit, or further past it: what would kill her there is never worth it.
            if (outAfter > outBefore) return -1000;
            // Back towards it, when what lies further on would not do: before any lipstick.
            if (outAfter < outBefore && outBefore > laterSupply) {
                return 100.0f + 10.0f * static_cast<float>(outBefore - outAfter);
            }
            // Food is worth how much closer to the wanted band it brings her.
            const float closer = static_cast<float>(wanted.DistanceFrom(weightThen) - wanted.DistanceFrom(after));
            return closer - 0.5f;  // a little against needless food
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

// Her x at z, running from (fromX, fromZ) with the finger held at x: the movement closes a share
// of the way every step, so she slides there quickly at first and then settles.
float XAt(float x, float fromX, float fromZ, float z, const BotSight& sight) {
    const float seconds = std::max(0.0f, z - fromZ) / std::max(1.0f, sight.forwardSpeed);
    return x + (fromX - x) * std::exp(-sight.sideRate * seconds);
}

// Running at x from (fromX, fromZ) over the things [begin, end): what they are worth, and her
// weight and beauty after them.
Leg RunAt(float x, float fromX, float fromZ, const BotSight& sight, const BotPlanConfig& config,
          const std::vector<const SeenThing*>& ahead, size_t begin, size_t end, int weight, int beauty) {
    Leg leg{0, weight, beauty};
    for (size_t i = begin; i < end; ++i) {
        const SeenThing* t = ahead[i];
        const float reach = ReachOf(t->kind);
        const float worth =
            ValueOf(*t, leg.weight, sight.wanted, config.diet, leg.beauty, sight.targetBeauty, sight.must,
                    sight.supply.empty() ? 0 : SupplyAfter(sight.supply, t->z));
        // Her x over the stretch where she and the thing overlap along the track.
        const float x0 = XAt(x, fromX, fromZ, t->z - config.touchDepth, sight);
        const float x1 = XAt(x, fromX, fromZ, t->z + config.touchDepth, sight);
        const float lo = std::min(x0, x1), hi = std::max(x0, x1);
        const float nearest = t->x < lo ? lo - t->x : (t->x > hi ? t->x - hi : 0.0f);
        if (worth < 0) {
            // What it wants to miss counts as met until it is surely missed.
            if (nearest > reach + config.missMargin) continue;
        } else {
            // And what it wants, only when surely taken: still on the way across it, or only
            // just within reach, it may well be missed.
            const float xThen = XAt(x, fromX, fromZ, t->z, sight);
            if (std::abs(t->x - xThen) > reach - config.takeMargin) continue;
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
    // On each thing, and just clear of it on either side: the way past what is to be skipped.
    for (const SeenThing* t : ahead) {
        if (std::abs(t->x) <= half) places.push_back(t->x);
        const float clear = ReachOf(t->kind) + config.missMargin + 0.05f;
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
            const float xAtRow = XAt(x, sight.x, sight.z, rowZ, sight);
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

std::vector<std::pair<float, int>> FoodSupply(const std::vector<SeenThing>& food, float from, float to, int direction) {
    std::vector<const SeenThing*> items;
    for (const SeenThing& t : food) {
        const bool isFood = t.kind == SightKind::FastFood || t.kind == SightKind::HealthFood;
        if (isFood && t.z >= from && t.z < to) items.push_back(&t);
    }
    std::sort(items.begin(), items.end(), [](const SeenThing* a, const SeenThing* b) { return a->z < b->z; });
    std::vector<std::pair<float, int>> rows;
    for (size_t i = 0; i < items.size();) {
        int best = 0;
        const float z = items[i]->z;
        for (; i < items.size() && items[i]->z - z <= 1.5f; ++i) {
            best = std::max(best, direction > 0 ? items[i]->amount : -items[i]->amount);
        }
        rows.emplace_back(z, best);
    }
    return rows;
}

int SupplyAfter(const std::vector<std::pair<float, int>>& supply, float z) {
    int total = 0, best = 0;
    for (const auto& [rowZ, kg] : supply) {
        if (rowZ <= z + 1.5f) continue;
        total += kg;
        best = std::max(best, kg);
    }
    return total - best;
}

float ChooseWall(const std::vector<SeenWall>& walls, int weight, std::optional<WeightBand> next) {
    const SeenWall* best = nullptr;
    const SeenWall* lightest = nullptr;
    int bestOff = 0, bestCost = 0, lightestCost = 0;
    for (const SeenWall& w : walls) {
        const int cost = w.cost >= 0 ? w.cost : w.number;
        if (!lightest || cost < lightestCost) {
            lightest = &w;
            lightestCost = cost;
        }
        if (cost > weight) continue;
        const int off = next ? next->DistanceFrom(weight - cost) : 0;
        if (!best || off < bestOff || (off == bestOff && cost < bestCost)) {
            best = &w;
            bestOff = off;
            bestCost = cost;
        }
    }
    if (!best) best = lightest;
    return best ? best->x : 0.0f;
}
