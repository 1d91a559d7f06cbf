// The boot against the local outside services and a store file, as the app runs it.
#include <gtest/gtest.h>

#include "core/level_game.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "platform/system/paths.h"
#include "platform/system/prefs_store.h"
#include "scenes/game_scenes.h"
#include "services/firebase_remote_config_controller.h"
#include "support/data_dir_scope.h"

namespace {

// Boots with the local services and a store file in an empty folder, then opens that file again to
// see what was kept. The nested blocks set the order of teardown: services, engine, store pointer,
// store.
TEST(BootWithLocalServicesTest, AnEmptyDataFolderBootsIntoTheFirstLevelAndStoresEveryKey) {
    const rw::test::DataDirScope dir;
    {
        rw::PrefsStore store;
        ASSERT_TRUE(store.Open(rw::PrefsStore::DefaultFile()));
        rw::PrefsStore::SetPrefs(&store);
        {
            rw::Engine engine;
            rw::Services::InstallLocal(engine);
            RegisterScenes(engine.scenes());
            engine.scenes().LoadScene(kBootSceneName);
            engine.RunSeconds(2.0f);
            EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "MapLevel1");
            EXPECT_EQ(CurrentReportFields().level, 1);
            EXPECT_EQ(CurrentReportFields().displayedLevel, 1);
            // The services were installed against this engine, so they are dropped while it still
            // exists.
            rw::Services::Reset();
        }
        // Cleared before the store goes out of scope, so the global pointer does not dangle.
        rw::PrefsStore::SetPrefs(nullptr);
    }
    // A second store object has to read the keys from disk, not from memory.
    rw::PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(dir / "prefs.db"));
    EXPECT_EQ(reopened.Keys().size(), 11u);
    EXPECT_EQ(reopened.GetString("1.0.0.12"), "1.0.0.12");
    reopened.Close();
}

}  // namespace
