/*
 * Gives each pickup kind its name as text, in string literals that the caller doesn't free.
 */
#include "track/item_type.h"

const char* ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::Lipstick: return "Lipstick";
        case ItemType::FoodSizeS: return "FoodSizeS";
        case ItemType::FoodSizeM: return "FoodSizeM";
        case ItemType::FoodSizeL: return "FoodSizeL";
        case ItemType::VeggiesSizeS: return "VeggiesSizeS";
        case ItemType::VeggiesSizeM: return "VeggiesSizeM";
        case ItemType::VeggiesSizeL: return "VeggiesSizeL";
        case ItemType::None: return "None";
    }
    // A number outside the enum, such as 8, reads as "None", the same as the real None member.
    return "None";
}
