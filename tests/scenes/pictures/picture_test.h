#pragma once
// The fixture the pictures are drawn in: a clean world with the shipped content loaded, the
// shipped levels built as the boot scene opens them, and where a picture goes. With
// RUNWAY_WRITE_DOCS set a docs picture is written over docs/; with RUNWAY_SHOTS_DIR set every
// picture is kept there for a look; otherwise they go to a folder removed after the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/level_game.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_preset.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/level_scene.h"
#include "support/skip_unless_ci.h"
#include "support/temp_dir.h"
#include "support/world.h"

// An offscreen OpenGL backend called `backend`, or the test skipped where there is none.
#define RW_BACKEND_OR_SKIP(backend)                                     \
    std::string why;                                                    \
    auto backend = ::rw::testing::MakeOffscreenBackend(why);            \
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why)

namespace rw::test {

class PictureTest : public WorldTest {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
        LoadAnimationContent(RUNWAY_DATA_DIR);
        ParticlePresets::Shared().LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/particles");
    }
    // `doc` false: a picture only for a look, never written over docs/.
    std::string Path(const std::string& name, bool doc = true) const {
        const char* docs = std::getenv("RUNWAY_WRITE_DOCS");
        const char* extra = std::getenv("RUNWAY_SHOTS_DIR");
        if (doc && docs && *docs) return std::string(RUNWAY_DATA_DIR) + "/../docs/" + name;
        if (extra && *extra) return std::string(extra) + "/" + name;
        return (shots / name).string();
    }
    // The shipped level `level` built as the boot scene opens it, and its first two frames run.
    void BuildLevel(int level) {
        prepared = PrepareLevelFile(std::string(RUNWAY_DATA_DIR) + "/levels/MapLevel" + std::to_string(level) +
                                    ".json");
        ASSERT_TRUE(prepared.data) << prepared.error;
        LevelGame::LEVEL = level;
        LevelGame::sceneLevel = level;
        {
            AwakeBatch batch(engine);
            BuildLevelScene(level, prepared);
        }
        engine.RunFrames(2);
    }

    PreparedLevel prepared;
    TempDir shots{"runway-shots"};
};

}  // namespace rw::test
