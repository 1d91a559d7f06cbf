#pragma once
// Keys of the persistent store. Each key's text is its field's name, except the version marker.
#include <string>

struct DBKey {
    static constexpr const char* IS_REVIEW = "IS_REVIEW";
    static constexpr const char* NUM_OF_SHOW_REVIEW = "NUM_OF_SHOW_REVIEW";
    static constexpr const char* GAMEPLAY_NUM = "GAMEPLAY_NUM";
    static constexpr const char* NUM_OF_KEY = "NUM_OF_KEY";
    static constexpr const char* SHOP_DATA = "SHOP_DATA";
    static constexpr const char* REAL_LEVEL = "REAL_LEVEL";
    static constexpr const char* FAKE_LEVEL = "FAKE_LEVEL";
    static constexpr const char* LEVEL_REWARD_PERCENT = "LEVEL_REWARD_PERCENT";
    static constexpr const char* IS_FIRST_TIME_PLAY = "IS_FIRST_TIME_PLAY";
    static constexpr const char* IS_CONVERT = "IS_CONVERT";
    // Marker of the one-time version upgrade of the skin record; its value is the same text.
    static constexpr const char* SETTING_NEW_VER = "1.0.0.12";
    // Where an unreadable skin record is kept when a fresh one replaces it.
    static constexpr const char* SHOP_DATA_CORRUPT = "SHOP_DATA_CORRUPT";
    // Where any stored value that cannot be used is kept when another replaces it: the key's
    // name and "_CORRUPT" (SHOP_DATA_CORRUPT for the skin record).
    static std::string KeptAside(const char* key) { return std::string(key) + "_CORRUPT"; }
};
