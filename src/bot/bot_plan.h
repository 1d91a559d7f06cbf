#pragma once
// The bot's plan: from what a person sees of the track ahead, the sideways place to run at.
// It takes lipstick and keys, avoids mud, and eats or skips food to bring her weight into the
// band that the next obstacle wants. Told a beauty to end with, it takes lipstick only while it
// does not overshoot and steps on mud (1 beauty each) when she has too much.
// Pure: the same sight gives the same choice.
#include <optional>
#include <string_view>
#include <vector>

enum class SightKind { Lipstick, Key, Mud, FastFood, HealthFood };

struct SeenThing {
    SightKind kind = SightKind::Lipstick;
    float x = 0;      // sideways place on the road
    float z = 0;      // distance along the track
    int amount = 0;   // food: calories (weight change); lipstick: beauty
};

// Weight wanted when she reaches the next obstacle.
struct WeightBand {
    int min = 0;
    int max = 100;
};

// The band an obstacle of that kind (a level file's obstacle name) wants her in; with no obstacle
// ahead (an empty kind) a moderate weight that keeps every choice open.
WeightBand WantedWeight(std::string_view obstacleKind);

struct BotSight {
    float x = 0, z = 0;          // her place
    int weight = 0;
    WeightBand wanted{};         // for the next obstacle ahead, or the whole range
    float roadHalfWidth = 2;     // she can run between -roadHalfWidth and +roadHalfWidth
    float forwardSpeed = 15;     // units a second
    float sideSpeed = 6;         // units a second she can move sideways
    int beauty = 0;
    std::optional<int> targetBeauty;  // the beauty to end the track with; none: as much as there is
    std::vector<SeenThing> ahead;
};

// How the bot eats: to win, or (to prove what an obstacle does to the wrong weight) every fast
// food and no veggies, or the reverse.
enum class BotDiet { Win, Fat, Thin };

struct BotPlanConfig {
    float lookAhead = 30;        // units of track considered
    float pickupRadius = 0.95f;  // sideways distance at which an item is surely taken
    float avoidRadius = 1.15f;   // and beyond which it is surely missed
    float slideLength = 3;       // units of track a sideways move takes in fact
    int places = 9;              // candidate places across the road, and beside each thing ahead
    BotDiet diet = BotDiet::Win;
};

// The sideways place to steer to now.
float PlanX(const BotSight& sight, const BotPlanConfig& config = {});
// What taking the thing is worth, given the weight she will have when she reaches it.
// With a target beauty, lipstick is worth taking only while it does not overshoot it, and mud
// only while she has more than it.
float ValueOf(const SeenThing& thing, int weightThen, WeightBand wanted, BotDiet diet = BotDiet::Win,
              int beautyThen = 0, std::optional<int> targetBeauty = std::nullopt);

// Of walls side by side (their x and number), the x of the one to push: the lightest, since she
// gets through any wall whose push her weight covers, and a lighter one costs her less.
struct SeenWall {
    float x = 0;
    int number = 0;
};
float ChooseWall(const std::vector<SeenWall>& walls);
