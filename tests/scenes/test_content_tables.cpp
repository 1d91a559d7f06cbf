// The tables the game start loads from data/: all there, and a bad file named without stopping the rest.
#include <gtest/gtest.h>

#include "platform/physics/layer_mask.h"
#include "platform/render/particle_preset.h"
#include "platform/render/text_style.h"
#include "scenes/content_tables.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// Loads the layer names, particle presets and text styles from a folder and checks both the number
// of failures returned and the errors logged. The tables are shared by the whole process, so each
// test starts and ends with them emptied. One test reads the shipped data, the other a folder with
// one file missing and one broken.
class ContentTablesTest : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    // Layer names are emptied by loading an empty table, the other two through Clear.
    static void Forget() {
        rw::LayerMask::LoadNamesJson(R"({"layers": {}})", "none");
        rw::ParticlePresets::Shared().Clear();
        rw::TextStyles::Shared().Clear();
    }
};

TEST_F(ContentTablesTest, TheAuthoredTablesAllLoad) {
    rw::test::LogCapture log;
    EXPECT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_GE(rw::LayerMask::NameToLayer("Road"), 0);
    for (const char* preset : {"pickup_pop", "rank_sparkle", "mud_splash"}) {
        EXPECT_NE(rw::ParticlePresets::Shared().Find(preset), nullptr) << preset;
    }
    for (const char* style : {"beauty", "ugly"}) EXPECT_NE(rw::TextStyles::Shared().Find(style), nullptr) << style;
}

TEST_F(ContentTablesTest, ABadTableIsNamedAndTheOthersStillLoad) {
    rw::test::TempDir dir("runway-content");
    std::filesystem::create_directories(dir / "particles");
    // One good preset beside one with text where a number belongs.
    rw::test::WriteFile(dir / "particles" / "pop.json", R"({"burstCount": 5})");
    rw::test::WriteFile(dir / "particles" / "splash.json", R"({"burstCount": "many"})");
    rw::test::WriteFile(dir / "text_styles.json", R"({"styles": {"plain": {"fontSize": 40}}})");
    rw::test::LogCapture log;
    EXPECT_EQ(LoadContentTables(dir.path()), 2);  // no layer table, one bad preset
    ASSERT_EQ(log.errors().size(), 2u);
    // Prefix tests again: each message must open with the file's full path, and the layer table is
    // reported before the presets.
    EXPECT_EQ(log.errors()[0].rfind((dir / "physics_layers.json").string() + ": expected a readable file", 0), 0u);
    EXPECT_EQ(log.errors()[1].rfind((dir / "particles" / "splash.json").string() + ": field \"burstCount\"", 0), 0u);
    EXPECT_NE(rw::ParticlePresets::Shared().Find("pop"), nullptr);
    EXPECT_NE(rw::TextStyles::Shared().Find("plain"), nullptr);
}

}  // namespace
