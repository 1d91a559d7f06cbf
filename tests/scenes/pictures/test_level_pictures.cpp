// Real levels drawn in play: a level scene built from its file, the run started through the flow
// as a tap does, frames taken along the run. With RUNWAY_WRITE_DOCS set the README's pictures go
// to docs/; RUNWAY_SHOTS_DIR=/tmp keeps the rest for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_helper.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_preset.h"
#include "platform/render/text_style.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/level_scene.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace rw {
namespace {

class LevelPictures : public test::WorldTest {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
        LoadAnimationContent(RUNWAY_DATA_DIR);
        ParticlePresets::Shared().LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/particles");
    }
    void Build(int level) {
        PreparedLevel prepared = PrepareLevelFile(std::string(RUNWAY_DATA_DIR) + "/levels/MapLevel" +
                                                  std::to_string(level) + ".json");
        ASSERT_TRUE(prepared.data) << prepared.error;
        LevelGame::LEVEL = level;  // as the boot scene sets them for the level it opens
        LevelGame::sceneLevel = level;
        {
            AwakeBatch batch(engine);
            BuildLevelScene(level, prepared);
        }
        engine.RunFrames(2);
    }
    // Play and the tap, as a player presses them.
    void Run() {
        if (UIController* ui = UIController::Instance(); ui && ui->tutorialGuide && ui->tutorialGuide->sceneObject().activeSelf()) {
            ui->tutorialGuide->Close();
            engine.RunSeconds(0.5f);
        }
        GameController::Instance()->OnPlayBtnClick();
        engine.RunSeconds(0.6f);
        GameController::Instance()->OnTapToPlay();
    }
    std::string Path(const char* name, bool doc) {
        const char* docs = std::getenv("RUNWAY_WRITE_DOCS");
        const char* extra = std::getenv("RUNWAY_SHOTS_DIR");
        if (doc && docs && *docs) return std::string(RUNWAY_DATA_DIR) + "/../docs/" + name;
        if (extra && *extra) return std::string(extra) + "/" + name;
        return (shots / name).string();
    }
    test::TempDir shots{"runway-level-shots"};
};

TEST_F(LevelPictures, AlongTheRunOfLevels) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    const char* levelEnv = std::getenv("RUNWAY_SHOT_LEVEL");
    const int level = levelEnv && *levelEnv ? std::atoi(levelEnv) : 1;
    Build(level);
    const std::string prefix = "level" + std::to_string(level) + "_";
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path((prefix + "start.png").c_str(), false)).width, 1080);
    Run();
    // Seconds after the tap to take a frame at: RUNWAY_SHOT_AT="16,18.5".
    std::vector<float> times = {1.5f, 4.0f};
    if (const char* at = std::getenv("RUNWAY_SHOT_AT"); at && *at) {
        times.clear();
        std::stringstream list(at);
        for (std::string item; std::getline(list, item, ',');) times.push_back(std::stof(item));
    }
    float now = 0;
    for (float t : times) {
        engine.RunSeconds(t - now);
        now = t;
        const std::string name = prefix + std::to_string(static_cast<int>(t * 10)) + ".png";
        EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path(name.c_str(), false)).width, 1080);
    }
}

}  // namespace
}  // namespace rw
