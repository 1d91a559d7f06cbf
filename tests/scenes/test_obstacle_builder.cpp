// The weight obstacles built into a level's slots: the road opens under glass, holes and bars
// (never under walls), each obstacle sends a revive past its room, and every shipped level's
// obstacles build.
#include <gtest/gtest.h>

#include "core/game_config.h"
#include "platform/engine/scene_object.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/obstacle_builder.h"
#include "scenes/track_builder.h"
#include "support/world.h"
#include "track/auto_set_road_z_pos.h"
#include "track/glass_platform.h"
#include "track/heavy_wall.h"
#include "track/hole_object.h"
#include "track/horizontal_bar.h"
#include "track/obstacle_slot.h"

namespace {

// Parses a small level, builds its track and then its obstacles, and inspects the resulting
// objects. BuildTrack has to come first, because BuildObstacles works on the TrackBuild it
// returns, switching off road pieces and taking the revive points from it. The first test checks
// exact positions and links for four obstacle kinds in one made-up level. The second runs the same
// two steps on each level file up to GameConfig::MAX_LEVEL and compares the number of obstacles
// with the number of weight slots.
class ObstacleBuildTest : public rw::test::WorldTest {
protected:
    // A fatal failure in SetUp skips the test body, so no level is built without the content
    // tables.
    void SetUp() override { ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0); }
    LevelData Level() {
        // Each revive point lies 6 past the end of the slot with the same index: the first slot
        // ends at 21 + 36 = 57 and its point is at 63. The tests pair slots and points by that
        // index.
        const std::string text = R"({"level": 4, "player": {"start": [0, 0, 0]},
            "road": {"sections": [{"length": 300}]}, "pickups": [],
            "obstacleSlots": [
              {"kind": "GlassPlatform", "z": 21, "length": 36},
              {"kind": "HeavyWall", "z": 81, "length": 36, "heavyWall": {"walls": [{"x": -2.67, "weight": 20}, {"x": 2.67, "weight": 40}]}},
              {"kind": "Hole", "z": 141, "length": 24},
              {"kind": "HorizontalBar", "z": 189, "length": 42}],
            "revivePoints": [{"z": 63}, {"z": 123}, {"z": 171}, {"z": 237}],
            "stopLine": {"z": 260}, "successLine": {"z": 270}})";
        std::string error;
        auto level = ParseLevel(text, "obstacles.json", error);
        EXPECT_TRUE(level) << error;
        // ASSERT macros need a function returning void, so a failed parse is recorded above and an
        // empty level is returned rather than dereferencing nothing.
        return level.value_or(LevelData{});
    }
    // The centres of the road pieces that are switched off.
    std::vector<float> Open(const TrackBuild& track) {
        std::vector<float> open;
        for (rw::Transform* piece : track.road->transform().children()) {
            // A piece that is switched off is still a child of the road, so its position can be
            // read. The list comes out in child order, and the comparison in the test depends on
            // that order.
            if (!piece->sceneObject().activeSelf()) open.push_back(piece->position().z);
        }
        return open;
    }
};

TEST_F(ObstacleBuildTest, TheRoadOpensUnderGlassHolesAndBarsOnly) {
    const LevelData level = Level();
    TrackBuild track = BuildTrack(level);
    const ObstacleBuild built = BuildObstacles(level, track);
    engine.RunFrames(1);
    ASSERT_EQ(built.obstacles.size(), 4u);
    // Glass from 6 into its room to 6 before its end, the hole's 12 units, the bar's water.
    EXPECT_EQ(Open(track), (std::vector<float>{30, 36, 42, 48, 150, 156, 198, 204, 210, 216, 222}));

    // The glass component sits on the first child of the obstacle's root, while the WallGroup
    // below sits on the root itself.
    auto* glass = built.obstacles[0]->transform().GetChild(0)->sceneObject().GetComponent<GlassPlatfom>();
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->revivePoint, track.revivePoints[0]);
    // The collision covers the same stretch as the opening: 51 - 27 = 24 long, centred on 39.
    EXPECT_FLOAT_EQ(glass->glassCollision->bounds().size().z, 24);
    EXPECT_FLOAT_EQ(glass->glassCollision->bounds().center.z, 39);

    auto* walls = built.obstacles[1]->GetComponent<WallGroup>();
    ASSERT_TRUE(walls);
    ASSERT_EQ(walls->walls.size(), 2u);
    EXPECT_FLOAT_EQ(walls->walls[1].wall->transform().position().x, 2.67f);
    EXPECT_EQ(walls->walls[1].wall->weight, 40);
    EXPECT_EQ(walls->walls[0].wall->heavyText->text(), "20");
    for (auto& w : walls->walls) EXPECT_EQ(w.wall->revivePoint, track.revivePoints[1]);

    HoleObject* hole = nullptr;
    // The children are searched by component, so the test does not depend on the order in which
    // the builder adds them.
    for (rw::Transform* c : built.obstacles[2]->transform().children()) {
        if (auto* h = c->sceneObject().GetComponent<HoleObject>()) hole = h;
    }
    ASSERT_TRUE(hole);
    // The jump starts where the hole does, at 141 + 6 = 147, and ends at 162, which is 3 past its
    // far edge at 159.
    EXPECT_FLOAT_EQ(hole->startJumpPosition->transform().position().z, 147);
    EXPECT_FLOAT_EQ(hole->stopJumpPosition->transform().position().z, 162);
    EXPECT_EQ(hole->revivePoint, track.revivePoints[2]);

    HorizontalBarController* bar = nullptr;
    EnterHorizontalBarCollider* entry = nullptr;
    for (rw::Transform* c : built.obstacles[3]->transform().children()) {
        if (auto* b = c->sceneObject().GetComponent<HorizontalBarController>()) bar = b;
        if (auto* e = c->sceneObject().GetComponent<EnterHorizontalBarCollider>()) entry = e;
    }
    ASSERT_TRUE(bar && entry);
    EXPECT_EQ(bar->frags.size(), 6u);
    EXPECT_EQ(entry->controller, bar);
    EXPECT_EQ(entry->revivePoint, track.revivePoints[3]);
    // The slots' placeholder outlines are gone where the obstacles stand.
    for (auto& slot : track.obstacleSlots) {
        for (rw::Transform* c : slot->transform().children()) EXPECT_FALSE(c->sceneObject().activeSelf());
    }
}

TEST_F(ObstacleBuildTest, EveryShippedLevelBuildsItsObstacles) {
    const auto dir = std::filesystem::path(RUNWAY_DATA_DIR) / "levels";
    for (int n = 1; n <= GameConfig::MAX_LEVEL; ++n) {
        std::string error;
        auto level = LoadLevelFile(LevelFilePath(dir, n), error);
        ASSERT_TRUE(level) << error;
        TrackBuild track = BuildTrack(*level);
        const ObstacleBuild built = BuildObstacles(*level, track);
        size_t weightSlots = 0;
        // Slots of other kinds add nothing here, so an obstacle built for one of them, or a weight
        // slot passed over, makes the counts differ.
        for (auto& s : level->obstacleSlots) weightSlots += IsWeightObstacle(s.kind);
        EXPECT_EQ(built.obstacles.size(), weightSlots) << n;
        engine.RunFrames(1);
        // The levels share one engine, so the track is destroyed and a frame run before the next
        // one is built.
        engine.Destroy(*track.root);
        engine.RunFrames(1);
    }
}

}  // namespace
