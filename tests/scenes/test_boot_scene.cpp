// The boot: persistent objects, the stored level loaded in the background, the debug buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db_controller.h"
#include "core/global_canvas.h"
#include "core/level_game.h"
#include "support/log_capture.h"
#include "support/world.h"
#include "core/sound_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "platform/system/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scenes/game_scenes.h"
#include "services/ad/applovin_max_controller.h"
#include "services/ad/fake_ads.h"
#include "services/firebase_remote_config_controller.h"
#include "services/in_app_review_controller.h"
#include "services/test_suite.h"

using rw::test::LogCapture;

namespace {

// Loads the boot scene into the world's engine and runs time forward until a level has replaced
// it, then reads the outcome from the active scene, the level label, the store and the recorded ad
// calls. Stored levels have to be set before Boot(), because the load reads them to pick the scene
// and the label. Objects that must outlive the switch are looked for in the DontDestroyOnLoad
// scene. The test of the debug buttons' visibility stands outside the fixture and makes its own
// engines.
class BootTest : public rw::test::WorldTest {
protected:
    // The fixture keeps its own pointer to the fake, so BannerShows can read the calls the
    // services made on it.
    void SetUp() override { rw::Services::SetAds(ads); }
    void Boot(bool log = false) {
        // The scenes are registered first, since LoadScene looks the boot scene up by its index.
        RegisterScenes(engine.scenes(), BootOptions{log});
        engine.scenes().LoadScene(kBootSceneIndex);
    }
    std::string ActiveScene() { return engine.scenes().GetActiveScene()->name(); }
    // The level label of the loaded placeholder.
    std::string LevelLabel() {
        // Takes the first object named "LevelText". With none in the world the answer is empty, so
        // a comparison with "LEVEL 1" fails with a readable message.
        for (auto& o : engine.objects()) {
            if (o->name() == "LevelText") return o->GetComponent<rw::Text>()->text;
        }
        return "";
    }
    int BannerShows() {
        int n = 0;
        // rfind with position 0 is a prefix test, so an entry counts whatever follows the call's
        // name; each match adds 1.
        for (auto& c : ads->calls) n += c.rfind("ShowBanner", 0) == 0;
        return n;
    }

    rw::PrefsStore& store = rw::PrefsStore::Prefs();  // the world's empty run store
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
};

TEST_F(BootTest, AFirstRunLoadsTheFirstLevelAndKeepsThePersistentObjects) {
    Boot();
    EXPECT_EQ(ActiveScene(), "Boot");
    // The build index of a level scene equals its level number.
    EXPECT_EQ(engine.scenes().BuildIndexOf("MapLevel15"), 15);
    engine.RunSeconds(1.0f);

    EXPECT_EQ(ActiveScene(), "MapLevel1");
    EXPECT_EQ(LevelLabel(), "LEVEL 1");
    // The store began empty, so all of these keys were written during the boot and the first
    // level's load.
    EXPECT_EQ(store.Keys().size(), 11u);
    // The persistent canvas follows the level's camera, not the title's.
    ASSERT_NE(rw::Camera::main(), nullptr);
    EXPECT_EQ(GlobalCanvas::Instance()->canvas->worldCamera.Get(), rw::Camera::main());
    EXPECT_EQ(BannerShows(), 1);
    for (rw::Component* c : std::initializer_list<rw::Component*>{
             DBController::Instance(), SoundController::Instance(), GlobalCanvas::Instance(),
             Velk::Ad::ApplovinMaxController::Instance(), FirebaseRemoteConfigController::Instance(),
             InAppReviewController::Instance()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->sceneObject().scene()->name(), "DontDestroyOnLoad") << c->name();
    }
    // The title's own objects must have gone with the boot scene.
    for (auto& o : engine.objects()) {
        EXPECT_NE(o->name(), "InitScene");
        EXPECT_NE(o->name(), "TitleCanvas");
    }
}

TEST_F(BootTest, TheStoredLevelsPickTheSceneAndTheLabel) {
    // The two numbers differ on purpose: 7 can only come from the real level and 52 only from the
    // displayed one, so a mix-up shows in the scene name, the label and the report fields.
    store.SetInt("REAL_LEVEL", 7);
    store.SetInt("FAKE_LEVEL", 52);
    Boot();
    engine.RunSeconds(1.0f);
    EXPECT_EQ(ActiveScene(), "MapLevel7");
    EXPECT_EQ(LevelLabel(), "LEVEL 52");
    EXPECT_EQ(CurrentReportFields().level, 7);
    EXPECT_EQ(CurrentReportFields().displayedLevel, 52);
}

TEST_F(BootTest, APausedClockHoldsTheBannerAndTheLoad) {
    Boot();
    // A few frames at normal speed first, so the boot's waits are already under way when the clock
    // stops.
    engine.RunFrames(6);
    rw::Time::SetTimeScale(0);
    // Three seconds are far longer than the boot needs, yet nothing moves, because its waits count
    // scaled time.
    engine.RunSeconds(3.0f);
    EXPECT_EQ(BannerShows(), 0);
    EXPECT_EQ(ActiveScene(), "Boot");

    rw::Time::SetTimeScale(1);
    // The wait goes on from where it stopped: the six frames and these 0.3 s are still too short,
    // and 0.4 s more brings both the banner and the level.
    engine.RunSeconds(0.3f);
    EXPECT_EQ(BannerShows(), 0);
    engine.RunSeconds(0.4f);
    EXPECT_EQ(BannerShows(), 1);
    EXPECT_EQ(ActiveScene(), "MapLevel1");
}

TEST(BootDebugTest, TheDebugButtonsShowOnlyWithTheLog) {
    for (bool log : {false, true}) {
        // A new engine for each pass, so the second canvas is built under its own log setting and
        // is not the one kept from the first.
        rw::Engine run;
        RegisterScenes(run.scenes(), BootOptions{log});
        run.scenes().LoadScene(kBootSceneIndex);
        run.RunFrames(1);
        GlobalCanvas* canvas = GlobalCanvas::Instance();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(rw::Log::Enabled(), log);
        for (auto& button : {canvas->testSuitBtn, canvas->cheatNextLvBtn, canvas->cheatPrevLvBtn}) {
            ASSERT_TRUE(button);
            EXPECT_EQ(button->activeSelf(), log) << button->name();
        }
    }
}

TEST_F(BootTest, TheTestButtonStillReachesTheDebugSwitchInALevel) {
    Boot(true);
    engine.RunSeconds(1.0f);
    ASSERT_EQ(ActiveScene(), "MapLevel1");
    TestSuite* suite = nullptr;
    // The suite is searched for among all objects after the level has loaded, which shows that it
    // outlived the boot scene.
    for (auto& o : engine.objects()) {
        if (auto* s = o->GetComponent<TestSuite>()) suite = s;
    }
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->sceneObject().scene()->name(), "DontDestroyOnLoad");
    // Invoked through the button's own event, as a press would be, so the link from the button to
    // its target is exercised after the scene change too.
    GlobalCanvas::Instance()->testSuitBtn->GetComponent<rw::Button>()->onClick.Invoke();
    engine.RunSeconds(0.2f);
}

TEST_F(BootTest, TheDebugLevelButtonsWrapAndStoreBothNumbers) {
    store.SetInt("REAL_LEVEL", 15);
    store.SetInt("FAKE_LEVEL", 30);
    Boot(true);
    engine.RunSeconds(1.0f);
    ASSERT_EQ(ActiveScene(), "MapLevel15");
    // Left playing so that the level change below can be seen to stop it.
    SoundController::Instance()->PlaySound(SoundName::Sound_FailGame, false);

    // From the last level the scene wraps, 15 to 1, while the displayed number simply counts on,
    // 30 to 31.
    GlobalCanvas::Instance()->CheatNextLv();
    EXPECT_EQ(ActiveScene(), "MapLevel1");
    EXPECT_EQ(store.GetInt("REAL_LEVEL"), 1);
    EXPECT_EQ(store.GetInt("FAKE_LEVEL"), 31);
    EXPECT_FALSE(SoundController::Instance()->SoundPlayer(SoundName::Sound_FailGame)->isPlaying());
    // The scene switches within the call, but the label is read only after a frame of the new
    // level.
    engine.RunFrames(1);
    EXPECT_EQ(LevelLabel(), "LEVEL 31");

    // From 1 / 31 down to 1 / 30, then held at 1 / 1.
    GlobalCanvas::Instance()->CheatPrevLv();
    EXPECT_EQ(ActiveScene(), "MapLevel1");
    EXPECT_EQ(store.GetInt("FAKE_LEVEL"), 30);
    // Puts both numbers at their floor: the real level through the static, the displayed one
    // through the database controller. A further step back must leave 1 and 1, neither wrapping to
    // 15 nor reaching 0.
    LevelGame::LEVEL = 1;
    DBController::Instance()->FAKE_LEVEL(1);
    GlobalCanvas::Instance()->CheatPrevLv();
    EXPECT_EQ(ActiveScene(), "MapLevel1");
    EXPECT_EQ(store.GetInt("REAL_LEVEL"), 1);
    EXPECT_EQ(store.GetInt("FAKE_LEVEL"), 1);
    EXPECT_EQ(LevelGame::sceneLevel, 1);
    EXPECT_EQ(LevelGame::LEVEL, 1);
}

}  // namespace
