#pragma once
// The player's numbers and states, and the records the pickups hand her.
#include <cstdint>

// All fields are set in the scene; weight is overwritten at level start.
struct PlayerInfo {
    int32_t energy = 0;  // 0..100
    int32_t weight = 0;  // 0..100 through food; below 0 only while pushing a heavy wall
    int32_t beauty = 0;  // 0..39; rank = beauty / 5
};

enum class PlayerState : int32_t {
    Thinking = 0,
    Idle = 1,
    Walking = 2,
    Congrate = 3,
    Dead = 4,
    Slip = 5,
    Endline = 6,
    Jumping = 7,
    EnterHorizontalBar = 8,
    MovingOnGlass = 9,
    PushingWall = 10,
    WinStory1 = 11,
    Falling = 12,
    KickHentaiMan = 13,
};

enum class SpeedType : int32_t {
    None = 0,
    Walking = 1,
    Running = 2,
};

// The animation vocabulary of the player, the hentai man and the shop model; each model maps
// these to clip names in its own table.
enum class AnimState : int32_t {
    Idle = 0,
    Thinking = 1,
    Walking = 2,
    Dancing = 3,
    Dead = 4,
    Run = 5,
    RunExpandHands = 6,
    Slip = 7,
    Sad = 8,
    Jump = 9,
    FallDown = 10,
    StandUp = 11,
    MovingOnGlass = 12,
    PushingWall = 13,
    StandTop = 14,
    ButtShaking = 15,
    KickBoyFriend = 16,
    Suffering = 17,
    PoorLover = 18,
    JumpFlip = 19,
    HentaiIdle = 20,
    HentaiWasHit = 21,
    HentaiShowSuck = 22,
    PlayerKickHentaiMan = 23,
    Fat2 = 24,
    Fat3 = 25,
    Thin2 = 26,
    Thin3 = 27,
};

enum class FoodType : int32_t {
    FastFood = 0,
    HealthFood = 1,
    Key = 2,
};

// Authored per pickup.
struct Food {
    FoodType type = FoodType::FastFood;
    int32_t energy = 0;  // added to energy
    int32_t calo = 0;    // added to weight; may be negative
};

// Authored per lipstick; made in code with -1 at the end of a slip.
struct Beauty {
    int32_t beauty = 0;  // added to beauty; may be negative
};
