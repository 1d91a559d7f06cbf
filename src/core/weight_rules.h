#pragma once
// What each obstacle lets through, as a band of her weight. The obstacles apply their own
// rules; these are the same rules read the other way round, for whoever plans her weight ahead
// (the bot, the level checker).
#include <algorithm>

#include "core/game_config.h"

struct WeightBand {
    int min = 0;
    int max = 100;

    bool Holds(int w) const { return w >= min && w <= max; }
    // How far w lies outside the band; 0 inside.
    int DistanceFrom(int w) const { return std::max({0, min - w, w - max}); }
    bool IsWhole() const { return min <= 0 && max >= 100; }
    bool operator==(const WeightBand&) const = default;
};

namespace WeightRules {

inline constexpr WeightBand kAnyWeight{0, 100};

// The glass cracks above weightToStartBreaking; keep below it.
inline WeightBand Glass(int weightToStartBreaking) { return {0, std::clamp(weightToStartBreaking, 0, 100)}; }
// A hole is cleared at maxWeightToPass or less.
inline WeightBand Hole(int maxWeightToPass) { return {0, std::clamp(maxWeightToPass, 0, 100)}; }
// The bar breaks at the drop weight or more.
inline WeightBand Bar() { return {0, GameConfig::WEIGHT_START_DROP_TO_WATER_ON_HORIZONTAL_BAR - 1}; }
// The second-floor mattress throws her up at minWeightToPass or more.
inline WeightBand SecondFloor(int minWeightToPass) { return {std::clamp(minWeightToPass, 0, 100), 100}; }
// The hentai man is knocked over at this weight or more; lighter, she stops to kick him.
inline constexpr int kHentaiManHeavy = 70;

// The weight a wall takes from her on the way through: whole push steps until its number is
// used up. She gets through with exactly that much.
inline int WallCost(int number, int step) {
    if (number <= 0) return 0;
    if (step <= 0) return 101;  // never used up
    return (number + step - 1) / step * step;
}

}  // namespace WeightRules
