// Signed local angles and the level numbering.
#include <gtest/gtest.h>

#include "core/level_game.h"
#include "core/rotate_extension.h"
#include "platform/engine/engine.h"

namespace {

// Angles above 180 lose a full turn, so 350 becomes -10 and 190 becomes -170, while 180 itself
// stays positive.
TEST(RotateExtensionTest, LocalSingleAngleMapsEachAngleAboveMinus180UpTo180) {
    rw::Engine engine;
    auto& o = engine.CreateObject("o");
    struct Case {
        rw::vec3 in, out;
    };
    for (Case c : {Case{{350, 180, 10}, {-10, 180, 10}}, Case{{10, 270, 359}, {10, -90, -1}},
                   Case{{0, 180.0f, 0}, {0, 180, 0}}, Case{{80, 190, 181}, {80, -170, -179}}}) {
        o.transform().SetLocalEulerAngles(c.in);
        rw::vec3 got = RotateExtension::LocalSingleAngle(o.transform());
        // The tolerance allows for rounding in float angles.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-2f) << "component " << i << " of " << c.in[i];
    }
}

// Fifteen scenes repeat: after 15 wins the scene is 1 again at displayed level 16, and after 31
// wins it is 2 at level 32.
TEST(LevelGameTest, SceneLevelWrapsWhileTheDisplayedLevelGrows) {
    int scene = 1, displayed = 1;
    for (int won = 1; won <= 31; ++won) {
        scene = LevelGame::NextSceneLevel(scene);
        ++displayed;
        // Stepping scene by scene and computing from the displayed level must agree after every
        // win.
        EXPECT_EQ(scene, LevelGame::SceneLevelOf(displayed));
        if (won == 15) {
            EXPECT_EQ(scene, 1);
            EXPECT_EQ(displayed, 16);
        }
    }
    EXPECT_EQ(scene, 2);
    EXPECT_EQ(displayed, 32);
    EXPECT_EQ(LevelGame::SceneName(7), "MapLevel7");
}

}  // namespace
