#pragma once
// Fixed tuning values of the game.

struct GameConfig {
    static constexpr int DEFAULT_START_WEIGHT = 25;
    static constexpr int WEIGHT_START_DROP_TO_WATER_ON_HORIZONTAL_BAR = 75;
    static constexpr int MAX_LEVEL = 15;  // level scenes; the scene level wraps from 15 to 1
    static constexpr int NUMBER_OF_CATEGORIES_ON_SHOP = 7;
    static constexpr int MAX_NUMBER_OF_SKINS_IN_A_CATEGORY = 5;
    static constexpr int SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET = 5;
    static constexpr float LEVEL_REWARD_GROW_PERCENT = 20.0f;
    static constexpr float RUN_SPEED = 15.0f;         // world units per second
    static constexpr float WALKING_SPEED = 10.0f;     // world units per second
    static constexpr float HORIZONTAL_SPEED = 10.0f;  // world units per second
    static constexpr float WORLD_SPACE_MAX = 17.0f;   // track width that maps onto the screen width
};
