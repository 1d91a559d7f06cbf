// The bot's plan chooses the place a sensible person would run at.
#include <gtest/gtest.h>

#include <optional>

#include "bot/bot_plan.h"

namespace {

BotSight Sight(int weight, WeightBand wanted, std::vector<SeenThing> ahead, WeightBand must = {}) {
    BotSight s;
    s.weight = weight;
    s.wanted = wanted;
    s.must = must;
    s.ahead = std::move(ahead);
    return s;
}

// Where she surely takes a thing, and surely misses it.
float TakeRadius(SightKind kind) { return ReachOf(kind) - BotPlanConfig{}.takeMargin; }
float MissRadius(SightKind kind) { return ReachOf(kind) + BotPlanConfig{}.missMargin; }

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
            EXPECT_NEAR(x, c.expectedX, TakeRadius(SightKind::Lipstick));  // runs over it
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
    EXPECT_GT(std::abs(PlanX(s)), MissRadius(SightKind::Lipstick)) << "past the lipstick";
    s.targetBeauty = 11;
    EXPECT_NEAR(PlanX(s), 0, TakeRadius(SightKind::Lipstick)) << "onto it";

    s.ahead = {{SightKind::Mud, 2.5f, 10, 0}};
    s.targetBeauty = 9;
    EXPECT_NEAR(PlanX(s), 2.5f, TakeRadius(SightKind::Mud)) << "onto the mud while she has too much";
    s.targetBeauty = 10;
    EXPECT_GT(std::abs(PlanX(s) - 2.5f), MissRadius(SightKind::Mud)) << "around it once she has enough";
}

}  // namespace

namespace {

TEST(BotPlan, ADietEatsOneKindWhateverTheTrackWants) {
    // Burger left, salad right; the track wants her thin, the diet overrides it.
    const std::vector<SeenThing> row = {{SightKind::FastFood, -1.5f, 12, 10}, {SightKind::HealthFood, 1.5f, 12, -10}};
    BotPlanConfig config;
    config.diet = BotDiet::Fat;
    // Anywhere within the pickup's reach of the chosen food, clear of the other.
    EXPECT_NEAR(PlanX(Sight(90, {0, 20}, row), config), -1.5f, TakeRadius(SightKind::FastFood));
    config.diet = BotDiet::Thin;
    EXPECT_NEAR(PlanX(Sight(0, {60, 100}, row), config), 1.5f, TakeRadius(SightKind::HealthFood));
}

TEST(BotPlan, ItPushesTheWallThatLeavesHerRightForWhatComesNext) {
    const std::vector<SeenWall> walls = {{-2.67f, 30, 30}, {0, 40, 40}, {2.67f, 50, 50}};
    struct Case {
        const char* name;
        std::vector<SeenWall> walls;
        int weight;
        std::optional<WeightBand> next;
        float x;
    };
    const Case cases[] = {
        {"the lightest with nothing after", {{-2.67f, 30}, {0, 10}, {2.67f, 20}}, 100, std::nullopt, 0},
        {"the lightest of those she gets through", walls, 45, std::nullopt, -2.67f},
        // 45 - 40 = 5 clears the hole after the walls; the lightest would leave her at 15.
        {"the one that leaves her thin for a hole", walls, 45, WeightBand{0, 5}, 0},
        {"the heaviest she gets through when even it leaves her too heavy", walls, 70, WeightBand{0, 5}, 2.67f},
        {"the lightest when she gets through none", walls, 25, WeightBand{0, 5}, -2.67f},
        // A wall's number in push steps: 5 with a step of 10 takes 10.
        {"by what it takes, not its number", {{-2.67f, 5, 10}, {2.67f, 8, 8}}, 9, std::nullopt, 2.67f},
        {"a spent one costs nothing", {{-2.67f, 0}, {2.67f, 5}}, 100, std::nullopt, -2.67f},
        {"none: straight on", {}, 50, std::nullopt, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ChooseWall(c.walls, c.weight, c.next), c.x) << c.name;
}

}  // namespace

namespace {

TEST(BotPlan, FoodPastTheLimitAheadIsNeverEatenAndFoodBackInsideComesFirst) {
    const WeightBand hole{0, 10}, holeWant{0, 5};
    const SeenThing fries{SightKind::FastFood, 0, 0, 5}, salad{SightKind::HealthFood, 0, 0, -15};
    const SeenThing lipstick{SightKind::Lipstick, 0, 0, 2};
    const float gold = ValueOf(lipstick, 10, holeWant, BotDiet::Win, 0, std::nullopt, hole);
    struct Case {
        const char* name;
        SeenThing thing;
        int weight;
        bool worse;  // than leaving it, by more than any lipstick is worth
        bool first;  // worth more than a gold lipstick
    };
    const Case cases[] = {
        {"fries at the limit", fries, 10, true, false},
        {"fries just under it", fries, 8, true, false},
        {"fries within it", fries, 0, false, false},
        {"fries while already over it", fries, 15, true, false},
        {"salad while over it", salad, 15, false, true},
        {"salad far over it", salad, 60, false, true},
        {"salad within it", salad, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float v = ValueOf(c.thing, c.weight, holeWant, BotDiet::Win, 0, std::nullopt, hole);
        EXPECT_EQ(v < -gold, c.worse) << v;
        EXPECT_EQ(v > gold, c.first) << v;
    }
    // Heavy limits the same way: the veggie that takes her below a wall's need, or the second floor's.
    EXPECT_LT(ValueOf(salad, 80, {85, 100}, BotDiet::Win, 0, std::nullopt, {75, 100}), -gold);
    EXPECT_GT(ValueOf({SightKind::FastFood, 0, 0, 20}, 25, {40, 100}, BotDiet::Win, 0, std::nullopt, {30, 100}), gold);
}

TEST(BotPlan, AtTheLimitItRunsPastTheFriesThatGuardALipstickAndToTheSaladWhenOver) {
    // Before a hole: fries in the middle, a gold lipstick just behind them, salad on the right.
    const std::vector<SeenThing> row = {{SightKind::FastFood, 0, 10, 5},
                                        {SightKind::Lipstick, 0, 14, 2},
                                        {SightKind::Lipstick, -2.5f, 10, 1},
                                        {SightKind::HealthFood, 2.5f, 10, -15}};
    BotSight s = Sight(10, {0, 5}, row, {0, 10});
    s.roadHalfWidth = 3.5f;
    s.x = 0;
    // Clear of the fries: the lipstick on the left, or the salad.
    EXPECT_GT(std::abs(PlanX(s)), MissRadius(SightKind::FastFood));
    s.weight = 15;
    EXPECT_NEAR(PlanX(s), 2.5f, TakeRadius(SightKind::HealthFood)) << "the salad, not the lipstick";
    // Steering at x from 0, she would touch the fries on the way: not chosen while they are near.
    s.weight = 10;
    s.ahead = {{SightKind::FastFood, 1.25f, 2, 5}, {SightKind::Lipstick, 2.5f, 4, 2}};
    EXPECT_LT(PlanX(s), 1.25f - MissRadius(SightKind::FastFood) + 0.5f);
}

TEST(BotPlan, ItRunsOntoWhatItTakesOnTheOuterLanes) {
    // The lanes at +-2.5 on a road she can cross to +-3.5: she runs onto the item's lane, not to
    // the nearest place that only just touches it.
    for (float lane : {-2.5f, 2.5f}) {
        for (SightKind kind : {SightKind::Lipstick, SightKind::Key}) {
            BotSight s = Sight(30, {0, 100}, {{kind, lane, 12, 1}});
            s.roadHalfWidth = 3.5f;
            EXPECT_NEAR(PlanX(s), lane, TakeRadius(kind)) << lane;
        }
    }
    // Before her first drag the road's width is not known yet: the default still reaches them.
    BotSight s = Sight(30, {0, 100}, {{SightKind::Lipstick, 2.5f, 12, 1}});
    EXPECT_NEAR(PlanX(s), 2.5f, TakeRadius(SightKind::Lipstick));
}

TEST(BotPlan, TheBandsComeFromTheNextObstacleWithALimit) {
    const SeenObstacle glass = ObstacleOfKind("GlassPlatform", 100, 36, 50);
    const SeenObstacle hole = ObstacleOfKind("Hole", 200, 24, 10);
    const SeenObstacle mattress = ObstacleOfKind("MattressSeries", 100, 60);
    const SeenObstacle man = ObstacleOfKind("HentaiMan", 100, 24);
    const SeenObstacle floor = ObstacleOfKind("SecondFloor", 200, 54, 75);
    const SeenObstacle bar = ObstacleOfKind("HorizontalBar", 200, 42);
    const SeenObstacle walls = ObstacleOfKind("HeavyWall", 100, 36, -1, {30, 40, 50}, 10);
    const SeenObstacle oddWalls = ObstacleOfKind("HeavyWall", 100, 36, -1, {5, 10, 20}, 10);
    struct Case {
        const char* name;
        std::vector<SeenObstacle> ahead;
        std::optional<WeightBand> endWeight;
        WeightBand must, want;
    };
    const Case cases[] = {
        {"glass: below its crack", {glass}, {}, {0, 50}, {0, 40}},
        {"hole: at its limit or less", {hole}, {}, {0, 10}, {0, 5}},
        {"bar: under the drop weight", {bar}, {}, {0, 74}, {0, 64}},
        {"second floor: heavy enough to go up", {floor}, {}, {75, 100}, {85, 100}},
        {"a mattress series is looked past", {mattress, hole}, {}, {0, 10}, {0, 5}},
        {"so is the man, for a limit after him", {man, floor}, {}, {75, 100}, {85, 100}},
        {"the man alone: heavy knocks him over", {man}, {}, {0, 100}, {75, 100}},
        {"walls alone: the lightest, with room", {walls}, {}, {30, 100}, {40, 100}},
        // 30..35, 40..45 or 50..55 leave her at 0..5 for the hole through one of the three.
        {"walls before a hole", {walls, hole}, {}, {30, 100}, {30, 55}},
        {"walls before the second floor", {walls, floor}, {}, {30, 100}, {100, 100}},
        {"walls by their push steps", {oddWalls}, {}, {10, 100}, {20, 100}},
        {"nothing ahead: the end's weight", {}, WeightBand{75, 100}, {0, 100}, {75, 100}},
        {"nothing at all: moderate", {}, {}, {0, 100}, {20, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EatingBands bands = BandsAhead(c.ahead, c.endWeight);
        EXPECT_EQ(bands.must.min, c.must.min);
        EXPECT_EQ(bands.must.max, c.must.max);
        EXPECT_EQ(bands.want.min, c.want.min);
        EXPECT_EQ(bands.want.max, c.want.max);
    }
}

}  // namespace

namespace {

TEST(BotPlan, FoodBackInsideTheLimitIsUrgentOnlyWhenTheRowsLeftWouldNotDo) {
    // Thin before a second floor: a burger or a lipstick in this row, rows of big burgers later.
    const std::vector<SeenThing> row = {{SightKind::FastFood, -2.5f, 10, 10}, {SightKind::Lipstick, 2.5f, 10, 1}};
    std::vector<SeenThing> later;
    for (float z : {60.0f, 80.0f, 100.0f, 120.0f, 140.0f}) later.push_back({SightKind::FastFood, 0, z, 20});
    BotSight s = Sight(0, {85, 100}, row, {75, 100});
    s.roadHalfWidth = 3.5f;
    s.targetBeauty = 39;
    s.supply = FoodSupply(later, 0, 200, 1);
    EXPECT_NEAR(PlanX(s), 2.5f, TakeRadius(SightKind::Lipstick)) << "plenty later: the lipstick";
    s.supply = FoodSupply({later.begin(), later.begin() + 4}, 0, 200, 1);
    EXPECT_NEAR(PlanX(s), -2.5f, TakeRadius(SightKind::FastFood)) << "four later, one to spare: not enough";
}

TEST(BotPlan, TheSupplyCountsTheBestOfEachRowTowardsTheLimitWithTheBestRowToSpare) {
    const std::vector<SeenThing> food = {
        {SightKind::FastFood, -2.5f, 10, 5},   {SightKind::HealthFood, 2.5f, 10, -15},
        {SightKind::FastFood, -2.5f, 20, 20},  {SightKind::FastFood, 0, 20, 10},
        {SightKind::HealthFood, 0, 30, -5},    {SightKind::Lipstick, 0, 30, 2},
        {SightKind::FastFood, 0, 90, 20},  // beyond the obstacle
    };
    const auto up = FoodSupply(food, 0, 50, 1);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[0], (std::pair<float, int>{10, 5}));
    EXPECT_EQ(up[1], (std::pair<float, int>{20, 20}));
    EXPECT_EQ(up[2], (std::pair<float, int>{30, 0}));
    EXPECT_EQ(SupplyAfter(up, 0), 5);   // 5 + 20 + 0, the 20 to spare
    EXPECT_EQ(SupplyAfter(up, 15), 0);  // past the first row
    const auto down = FoodSupply(food, 0, 50, -1);
    EXPECT_EQ(SupplyAfter(down, 0), 5);  // 15 + 0 + 5, the 15 to spare
}

}  // namespace
