#pragma once
// The bot's plan: from what a person sees of the track ahead, the sideways place to run at.
// It takes lipstick and keys, avoids mud, and eats or skips food to bring her weight into the
// band that the next obstacle wants. What would take her past the limit of the obstacle ahead
// is never eaten, and while she is outside that limit the food that brings her back comes
// before anything else once the rows left before the obstacle would not do. Told a beauty to end with, it takes lipstick only while it does not
// overshoot and steps on mud (1 beauty each) when she has too much.
// Pure: the same sight gives the same choice.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/weight_rules.h"

enum class SightKind { Lipstick, Key, Mud, FastFood, HealthFood };

struct SeenThing {
    SightKind kind = SightKind::Lipstick;
    float x = 0;      // sideways place on the road
    float z = 0;      // distance along the track
    int amount = 0;   // food: calories (weight change); lipstick: beauty
};

// How far sideways her body and the thing's trigger touch, centre to centre.
float ReachOf(SightKind kind);

// An obstacle ahead as she reads it (its kind, and the limits the rules give it).
struct SeenObstacle {
    float z = 0;                 // where its room starts
    float end = 0;               // and ends
    WeightBand must{};           // outside it she dies there (the second floor: she stays below)
    WeightBand want{};           // inside must, with room for a stray bite
    std::vector<int> wallCosts;  // a wall group: the weight each of its walls takes
};

// The obstacle of a level file's kind with its limits (walls: the numbers and the push step).
SeenObstacle ObstacleOfKind(std::string_view kind, float z, float length, int limit = -1,
                            const std::vector<int>& wallNumbers = {}, int wallStep = 0);

// The bands she eats for now: the next obstacle that has a limit (those without one, the
// mattresses and the bed, leave her weight as it is, so she eats for the one after them); a wall
// group wants her heavy enough for one of its walls, and, when an obstacle follows it, heavy
// enough for the wall that leaves her right for that one. With no limit ahead, a soft wish (the
// hentai man's), else endWeight, else a moderate weight that keeps every choice open.
struct EatingBands {
    WeightBand must{};
    WeightBand want{20, 50};
    float at = 0;  // where must applies: the start of that obstacle's room (0: no limit ahead)
};
EatingBands BandsAhead(const std::vector<SeenObstacle>& ahead, std::optional<WeightBand> endWeight = std::nullopt);

struct BotSight {
    float x = 0, z = 0;          // her place
    int weight = 0;
    WeightBand must{};           // the limit of the obstacle ahead
    WeightBand wanted{};         // where she would best be there
    // The food rows between her and that obstacle, as far as each can bring her towards must
    // (z, kg). While the rows after a thing, less the best of them, cover how far outside must
    // she is, eating it is not yet urgent. None: it is.
    std::vector<std::pair<float, int>> supply;
    float roadHalfWidth = 2;     // she can run between -roadHalfWidth and +roadHalfWidth
    float forwardSpeed = 15;     // units a second
    float sideRate = 11;         // share of the way to the finger's place she closes a second (exponential)
    int beauty = 0;
    std::optional<int> targetBeauty;  // the beauty to end the track with; none: as much as there is
    std::vector<SeenThing> ahead;
};

// How the bot eats: to win, or (to prove what an obstacle does to the wrong weight) every fast
// food and no veggies, or the reverse.
enum class BotDiet { Win, Fat, Thin };

struct BotPlanConfig {
    float lookAhead = 30;        // units of track considered
    float takeMargin = 0.3f;     // inside a thing's reach by this much, it is surely taken
    float missMargin = 0.25f;    // and outside it by this much, surely missed
    float touchDepth = 1.2f;     // units along the track over which she and a thing overlap, either side
    int places = 9;              // candidate places across the road, and beside each thing ahead
    BotDiet diet = BotDiet::Win;
};

// The sideways place to steer to now.
float PlanX(const BotSight& sight, const BotPlanConfig& config = {});
// What taking the thing is worth, given the weight she will have when she reaches it: food is
// worth how much closer to `wanted` it brings her, far more when it brings her back towards
// `must` and the food further on (laterSupply) would not be enough, and never to be eaten when
// it takes her out of must.
// With a target beauty, lipstick is worth taking only while it does not overshoot it, and mud
// only while she has more than it.
float ValueOf(const SeenThing& thing, int weightThen, WeightBand wanted, BotDiet diet = BotDiet::Win,
              int beautyThen = 0, std::optional<int> targetBeauty = std::nullopt, WeightBand must = {},
              int laterSupply = 0);

// The food rows of [from, to), each with how far its best item moves her weight up
// (direction > 0) or down.
std::vector<std::pair<float, int>> FoodSupply(const std::vector<SeenThing>& food, float from, float to, int direction);
// How far the rows beyond z can still move her, the best of them left to spare.
int SupplyAfter(const std::vector<std::pair<float, int>>& supply, float z);

// Of walls side by side (their x, number and the weight each takes), the x of the one to push:
// of those her weight gets through, the one that leaves her closest to `next` (what the obstacle
// after the walls wants), and the lighter of equals; when she gets through none, the lightest.
struct SeenWall {
    float x = 0;
    int number = 0;
    int cost = -1;  // the weight it takes; -1: its number
};
float ChooseWall(const std::vector<SeenWall>& walls, int weight = 100, std::optional<WeightBand> next = std::nullopt);
