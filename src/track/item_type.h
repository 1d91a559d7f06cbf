#pragma once
// The pickup kinds of the levels, as authored. No behaviour reads it; the level files and the
// look of each pickup do.
#include <cstdint>

enum class ItemType : int32_t {
    Lipstick = 0,
    FoodSizeS = 1,
    FoodSizeM = 2,
    FoodSizeL = 3,
    VeggiesSizeS = 4,
    VeggiesSizeM = 5,
    VeggiesSizeL = 6,
    None = 7,
};

const char* ItemTypeName(ItemType type);
