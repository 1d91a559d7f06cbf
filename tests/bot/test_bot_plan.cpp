// The bot's plan chooses the place a sensible person would run at.
#include <gtest/gtest.h>

#include <optional>

#include "bot/bot_plan.h"

namespace {

BotSight Sight(int weight, WeightBand wanted, std::vector<SeenThing> ahead) {
    BotSight s;
    s.weight = weight;
    s.wanted = wanted;
    s.ahead = std::move(ahead);
    return s;
}

TEST(BotPlan, ARowOfThreeIsReadForTheWeightTheTrackWants) {
    // Burger left, lipstick middle, salad right, 12 units ahead.
    const std::vector<SeenThing> row = {
        {SightKind::FastFood, -1.5f, 12, 10}, {SightKind::Lipstick, 0, 12, 1}, {SightKind::HealthFood, 1.5f, 12, -10}};
    struct Case {
        const char* name;
        std::vector<SeenThing> ahead;
        int weight;
        WeightBand wanted;
        float expectedX;
    };
    const Case cases[] = {
        {"lipstick when the weight is fine", row, 30, {0, 100}, 0},
        {"burger when she must get heavy", {row[0], row[2]}, 25, {60, 100}, -1.5f},
        {"salad when she must get light", {row[0], row[2]}, 60, {0, 20}, 1.5f},
        {"no food when the weight is fine", {row[0], row[2]}, 30, {0, 100}, 0},
        {"lipstick over food that would overshoot", row, 55, {0, 60}, 0},
        {"around mud", {{SightKind::Mud, 0, 10, 0}}, 30, {0, 100}, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float x = PlanX(Sight(c.weight, c.wanted, c.ahead));
        if (std::string(c.name) == "around mud") {
            EXPECT_GT(std::abs(x), 0.8f);  // clear of the puddle, either side
        } else {
            EXPECT_NEAR(x, c.expectedX, BotPlanConfig{}.pickupRadius);  // runs over it
        }
    }
}

TEST(BotPlan, WhatCannotBeReachedInTimeIsNotChased) {
    // A lipstick at the far edge 1 unit ahead cannot be reached; a nearer-side one later can.
    BotSight s = Sight(30, {0, 100}, {{SightKind::Lipstick, 2, 1, 1}, {SightKind::Lipstick, -1, 20, 1}});
    EXPECT_LT(PlanX(s), 0);
}

TEST(BotPlan, FoodValueFollowsTheBand) {
    EXPECT_GT(ValueOf({SightKind::FastFood, 0, 0, 10}, 40, {60, 100}), 0);
    EXPECT_LT(ValueOf({SightKind::FastFood, 0, 0, 10}, 40, {0, 40}), 0);
    EXPECT_GT(ValueOf({SightKind::HealthFood, 0, 0, -10}, 50, {0, 40}), 0);
    EXPECT_LT(ValueOf({SightKind::Mud, 0, 0, 0}, 50, {0, 100}), 0);
}

TEST(BotPlan, ATargetBeautyDecidesWhatLipstickAndMudAreWorth) {
    const SeenThing lipstick{SightKind::Lipstick, 0, 0, 1}, gold{SightKind::Lipstick, 0, 0, 2};
    const SeenThing mud{SightKind::Mud, 0, 0, 0};
    struct Case {
        const char* name;
        SeenThing thing;
        int beauty;
        std::optional<int> target;
        bool wanted;
    };
    const Case cases[] = {
        {"lipstick with no target", lipstick, 38, std::nullopt, true},
        {"lipstick up to the target", lipstick, 14, 15, true},
        {"lipstick past the target", lipstick, 15, 15, false},
        {"a gold one that would overshoot by one", gold, 14, 15, false},
        {"mud with no target", mud, 20, std::nullopt, false},
        {"mud at the target", mud, 15, 15, false},
        {"mud above the target", mud, 16, 15, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueOf(c.thing, 30, {0, 100}, BotDiet::Win, c.beauty, c.target) > 0, c.wanted) << c.name;
    }
}

TEST(BotPlan, ItRunsClearOfLipstickItMustSkipAndOntoMudItNeeds) {
    // A row: burger left, lipstick middle, salad right; a puddle on the right a little later.
    const std::vector<SeenThing> row = {{SightKind::FastFood, -2.5f, 12, 5},
                                        {SightKind::Lipstick, 0, 12, 1},
                                        {SightKind::HealthFood, 2.5f, 12, -5}};
    BotSight s = Sight(30, {0, 100}, row);
    s.roadHalfWidth = 3.5f;
    s.beauty = 10;
    s.targetBeauty = 10;
    const BotPlanConfig config;
    EXPECT_GT(std::abs(PlanX(s, config)), config.avoidRadius) << "past the lipstick";
    s.targetBeauty = 11;
    EXPECT_NEAR(PlanX(s, config), 0, config.pickupRadius) << "onto it";

    s.ahead = {{SightKind::Mud, 2.5f, 10, 0}};
    s.targetBeauty = 9;
    EXPECT_NEAR(PlanX(s, config), 2.5f, config.pickupRadius) << "onto the mud while she has too much";
    s.targetBeauty = 10;
    EXPECT_GT(std::abs(PlanX(s, config) - 2.5f), config.avoidRadius) << "around it once she has enough";
}

}  // namespace

namespace {

TEST(BotPlan, ADietEatsOneKindWhateverTheTrackWants) {
    // Burger left, salad right; the track wants her thin, the diet overrides it.
    const std::vector<SeenThing> row = {{SightKind::FastFood, -1.5f, 12, 10}, {SightKind::HealthFood, 1.5f, 12, -10}};
    BotPlanConfig config;
    config.diet = BotDiet::Fat;
    // Anywhere within the pickup's reach of the chosen food, clear of the other.
    EXPECT_NEAR(PlanX(Sight(90, {0, 20}, row), config), -1.5f, config.pickupRadius);
    config.diet = BotDiet::Thin;
    EXPECT_NEAR(PlanX(Sight(0, {60, 100}, row), config), 1.5f, config.pickupRadius);
}

TEST(BotPlan, ItSteersToTheLightestWallWhereverItStands) {
    struct Case {
        std::vector<SeenWall> walls;
        float x;
    };
    const Case cases[] = {
        {{{-2.67f, 30}, {0, 10}, {2.67f, 20}}, 0},
        {{{-2.67f, 40}, {0, 50}, {2.67f, 30}}, 2.67f},
        {{{-2.67f, 0}, {2.67f, 5}}, -2.67f},
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ChooseWall(c.walls), c.x);
}

}  // namespace
