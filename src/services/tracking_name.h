/*
 * Defines the vocabulary that the tracking code shares: which event happened, which parameters it
 * has, and the pair of key and optional value that carries one of them.
 */
#pragma once
// Analytics event and parameter names; on the wire each is its member's name.
#include <cstdint>
#include <optional>
#include <string>

// A new member also needs its case in TrackingNameText, or it is sent as "UNKNOWN".
enum class TrackingName : int32_t {
    FINISH_3_GAMEPLAY = 0,
    FINISH_5_GAMEPLAY = 1,
    FINISH_10_GAMEPLAY = 2,
    FINISH_15_GAMEPLAY = 3,
    FINISH_20_GAMEPLAY = 4,
    LEVEL_LENGTH = 5,
    SHOP_BUTTON = 6,
    SKIN_UNLOCK = 7,
    HENTAI_MAN = 8,
    BED = 9,
    REWARD_UNLOCKSKIN = 10,
    REWARD_UPGRADE = 11,
    INTER_HENTAIMAN = 12,
    INTER_ENDGAME = 13,
    REWARD_REVIVE = 14,
    REWARD_KEY = 15,
};

// Numbered apart from TrackingName: 5 is LEVEL_LENGTH in both, but 6 is LEVEL_UP here and
// SHOP_BUTTON there.
enum class TrackingKey : int32_t {
    FINISH_3_GAMEPLAY = 0,
    FINISH_5_GAMEPLAY = 1,
    FINISH_10_GAMEPLAY = 2,
    FINISH_15_GAMEPLAY = 3,
    FINISH_20_GAMEPLAY = 4,
    LEVEL_LENGTH = 5,
    LEVEL_UP = 6,
    LEVEL_MODE = 7,
    LEVEL_STATUS = 8,
    LEVEL_BEAUTY = 9,
    LEVEL_SHAPE = 10,
    LEVEL_SPIN = 11,
    HAMBURGER = 12,
    CUCUMBER = 13,
    LIPSTICK = 14,
    OBSTACLE_MUD = 15,
    REMOTE_NUMBER = 16,
    UPGRADE_STYLE = 17,
    KEY = 18,
    SKIN_CLOTH_SET = 19,
    SKIN_ID = 20,
    FROM_ITEM = 21,
    HENTAI_MAN = 22,
    BED_STATUS = 23,
};

const char* TrackingNameText(TrackingName name);
const char* TrackingKeyText(TrackingKey key);

// One event parameter; a parameter may carry no value.
struct TrackingParam {
    // A parameter built without a key counts as FINISH_3_GAMEPLAY, the zero member, so set it
    // explicitly.
    TrackingKey key = TrackingKey::FINISH_3_GAMEPLAY;
    std::optional<std::string> value;
};
