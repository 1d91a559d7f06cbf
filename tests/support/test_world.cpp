// The clean world: every part of the process-wide state, dirtied, comes back clean from one reset,
// from a fixture whose test failed, and from the listener after a plain test.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_controller_state.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "flow/tutorial_panel.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/input/input.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_preset.h"
#include "platform/render/text_sprite.h"
#include "platform/render/text_style.h"
#include "platform/services/local_service_app.h"
#include "platform/services/service_worker.h"
#include "platform/services/services.h"
#include "platform/system/device.h"
#include "platform/system/paths.h"
#include "platform/system/prefs_store.h"
#include "platform/system/random.h"
#include "platform/system/settings.h"
#include "platform/ui/image.h"
#include "progression/shop_controller.h"
#include "progression/shop_item.h"
#include "scenes/level_scene.h"
#include "scenes/skin_catalog.h"
#include "services/ad/applovin_max_controller.h"
#include "services/ad/fake_ads.h"
#include "services/firebase_initializer.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace rw::test {
namespace {

using ::testing::HasSubstr;

// The engine of the test when there is one, else one for the call.
template <class F>
void OnAnEngine(F&& f) {
    // Inside a WorldTest the dirt lands on the fixture's own engine. After a plain test there is
    // none, and the branch below makes one.
    if (Engine* running = Engine::TryCurrent()) {
        f(*running);
    } else {
        // This engine ends with the call, so f must leave its dirt in process-wide state and later
        // code must not touch the objects it created.
        Engine engine;
        f(engine);
    }
}

// Places and values that the dirt uses, kept for the checks.
struct Dirt {
    // Two separate folders: one takes the place of the data folder, the other holds a device id,
    // so the rows for paths and device do not disturb each other.
    TempDir elsewhere{"runway-world-elsewhere"};
    TempDir deviceDir{"runway-world-device"};
    PrefsStore otherStore;
    NetworkReachability machineReachability = NetworkReachability::NotReachable;
    int sinkCalls = 0;
};

// Built on first use and kept to the end of the process. The run's store pointer and the log
// receiver reach into it after the function that set them has returned, so it must outlive both.
Dirt& dirt() {
    static Dirt d;
    return d;
}

// One row per thing a reset must undo: how to dirty it, and the check that it is clean, which
// fails on the dirt. Checks run in this order and may use what earlier rows check (the random
// numbers come first: nothing else may draw from them before their check).
struct Row {
    // Must match the part's name exactly, as the first test compares the two sets of names.
    // Several rows may share a part.
    const char* part;  // the WorldPart that resets it
    const char* what;
    std::function<void()> dirty;
    // Runs on the dirt as well as on the clean world, so a check that has to change something
    // other rows rely on puts it back before it returns.
    std::function<void()> expectClean;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"random numbers", "the sequence starts from the world's seed", [] { Random::InitState(99); },
         [] {
             // The first number is drawn before reseeding and compared with the first one of a
             // fresh sequence. A single draw by an earlier check would shift it and fail this row.
             const float first = Random::value();
             Random::InitState(kWorldSeed);
             EXPECT_EQ(first, Random::value());
         }},
        {"dependency status", "no dependency check has reported",
         [] {
             LocalServiceAppOptions app;
             app.latencySeconds = 0;
             Services::SetApp(std::make_shared<LocalServiceApp>(app));
             OnAnEngine([](Engine& engine) {
                 engine.CreateObject("Firebase").AddComponent<FirebaseInitializer>();
                 // The status is reported through the engine's frames, so they run until it
                 // arrives. A failed ASSERT leaves only this lambda; DirtyEveryRow goes on with
                 // the next row.
                 ASSERT_TRUE(RunUntil(engine, [] {
                     return FirebaseInitializer::DependencyStatus() == DependencyStatus::Available;
                 }));
             });
         },
         [] { EXPECT_EQ(FirebaseInitializer::DependencyStatus(), DependencyStatus::UnavailableOther); }},
        {"services", "every kind answers with its stand-in",
         [] {
             OnAnEngine([](Engine& engine) { Services::InstallLocal(engine); });
             Services::SetAds(std::make_shared<FakeAds>());
         },
         [] {
             EXPECT_FALSE(Services::HasAds());
             EXPECT_FALSE(Services::HasAnalytics());
             Task<DependencyStatus> check = Services::App().CheckAndFixDependenciesAsync();
             ASSERT_TRUE(check.IsCompleted());
             EXPECT_EQ(check.Result(), DependencyStatus::UnavailableOther);
             EXPECT_TRUE(Services::RemoteConfig().FetchAsync().IsFaulted());
             EXPECT_TRUE(Services::Installations().GetIdAsync().IsFaulted());
             EXPECT_TRUE(Services::Review().RequestReviewFlow().IsFaulted());
         }},
        {"service clock", "latencies are real time", [] { OnAnEngine([](Engine& e) { ServiceClock::FollowEngine(e); }); },
         [] { EXPECT_FALSE(ServiceClock::simulated()); }},
        {"level error", "no level failed to load",
         [] { OnAnEngine([](Engine&) { BuildLevelScene(1, PreparedLevel{nullptr, "MapLevel1.json: broken"}); }); },
         [] { EXPECT_EQ(LevelError(), ""); }},
        {"level numbers", "both levels are 1",
         [] {
             LevelGame::LEVEL = 7;
             LevelGame::sceneLevel = 3;
         },
         [] {
             EXPECT_EQ(LevelGame::LEVEL, 1);
             EXPECT_EQ(LevelGame::sceneLevel, 1);
         }},
        {"level counters", "the per-level counters, the play count, the failing reason and the last result are 0 and empty",
         [] {
             GameControllerState::cucumber = 2;
             GameControllerState::startTime = 9;
             GameControllerState::gamePlayNum = 4;
             GameControllerState::openShopTime = 30;
             GameControllerState::failingReason = "DEAD_HOLE";
             GameControllerState::levelStatus = "FINISH";
             GameControllerState::lastResult = "WIN";
         },
         [] {
             EXPECT_EQ(GameControllerState::cucumber, 0);
             EXPECT_EQ(GameControllerState::startTime, 0);
             EXPECT_EQ(GameControllerState::gamePlayNum, 0);
             EXPECT_EQ(GameControllerState::openShopTime, 0);
             EXPECT_EQ(GameControllerState::failingReason, "");
             EXPECT_EQ(GameControllerState::levelStatus, "");
             EXPECT_EQ(GameControllerState::lastResult, "");
         }},
        {"level flow flags", "no restart pending and the tutorial's next opening is its first",
         [] {
             // The shop button sets the flag (the scene it loads need not exist here).
             OnAnEngine([](Engine& e) { e.CreateObject("flow").AddComponent<GameController>().OpenShop(); });
             // Makes sure that OpenShop really set the flag, since the row depends on this side
             // effect and not on a direct assignment.
             ASSERT_TRUE(GameController::IsRestartGame());
             TutorialPanel::isFirstShow = false;
         },
         [] {
             EXPECT_FALSE(GameController::IsRestartGame());
             EXPECT_TRUE(TutorialPanel::isFirstShow);
         }},
        {"advert start-up callback", "nothing is called when the SDK starts",
         [] { Velk::Ad::ApplovinMaxController::onSdkInitialized = [] {}; },
         [] { EXPECT_FALSE(Velk::Ad::ApplovinMaxController::onSdkInitialized); }},
        {"tween defaults", "the project's ease and update mode",
         [] {
             // Both values are the opposite of what the check expects; dirt equal to the default
             // could not be seen.
             TweenSettings::defaultEase = Ease::Linear;
             TweenSettings::defaultRealTime = false;
         },
         [] {
             EXPECT_EQ(TweenSettings::defaultEase, Ease::OutQuad);
             EXPECT_TRUE(TweenSettings::defaultRealTime);
         }},
        {"animation library", "no clips",
         [] {
             AnimationClip clip;
             clip.name = "Probe";
             AnimationLibrary::Shared().Add(clip);
         },
         [] { EXPECT_EQ(AnimationLibrary::Shared().size(), 0u); }},
        {"animator controllers", "none", [] {
             auto controller = std::make_shared<AnimatorController>();
             controller->name = "Probe";
             controller->AddState({.name = "Idle"});
             AnimatorControllerLibrary::Shared().Add(controller);
         },
         [] { EXPECT_EQ(AnimatorControllerLibrary::Shared().size(), 0u); }},
        {"particle presets", "none", [] { ParticlePresets::Shared().Add({.name = "Probe"}); },
         [] { EXPECT_EQ(ParticlePresets::Shared().size(), 0u); }},
        {"text styles", "none", [] { TextStyles::Shared().Add("Probe", TextStyle{}); },
         [] { EXPECT_EQ(TextStyles::Shared().size(), 0u); }},
        {"text sprites", "none", [] { TextSprites::Shared().Set("probe", "Probe", TextStyle{}); },
         [] { EXPECT_EQ(TextSprites::Shared().Find("probe"), nullptr); }},
        {"shop rows", "no open page",
         [] {
             OnAnEngine([](Engine& e) {
                 // Where the engine was made for this call, the row's object is already gone at
                 // the check, which therefore looks at the list's size and never at its entries.
                 ShopController::currentShopItems.emplace_back(&e.CreateObject("row").AddComponent<ShopItem>());
             });
         },
         [] { EXPECT_TRUE(ShopController::currentShopItems.empty()); }},
        {"skin catalog", "plain outfits",
         [] {
             ASSERT_EQ(SkinCatalog::Shared().LoadFile(std::string(RUNWAY_DATA_DIR) + "/skins.json"), "");
             // The file's first rank must differ from the plain name "RANK 1", or the check could
             // not tell a loaded catalog from a reset one.
             ASSERT_NE(SkinCatalog::Shared().RankName(0), "RANK 1");
         },
         [] { EXPECT_EQ(SkinCatalog::Shared().RankName(0), "RANK 1"); }},
        {"sprite sizes", "none registered", [] { SpriteSizes::Set("probe", {3, 4}); },
         [] { EXPECT_EQ(SpriteSizes::Get("probe"), vec2(SpriteSizes::kDefault)); }},
        {"layer names", "only the built-in names", [] { LayerMask::SetLayerName(9, "Probe"); },
         [] {
             // Looked up both ways, because a reset that cleared one direction only would leave
             // the name or the number behind.
             EXPECT_EQ(LayerMask::NameToLayer("Probe"), -1);
             EXPECT_EQ(LayerMask::LayerToName(9), "");
         }},
        {"screen size", "the headless size without an engine", [] { Screen::SetSize(10, 20); },
         [] {
             EXPECT_EQ(Screen::width(), 1080);
             EXPECT_EQ(Screen::height(), 1920);
         }},
        {"settings", "nothing loaded or set", [] { Settings::Set("probe", "1"); },
         [] { EXPECT_FALSE(Settings::Has("probe")); }},
        {"paths", "the content folder unset", [] { Paths::SetContentDir("/nowhere"); },
         [] { EXPECT_EQ(Paths::ContentDir().string(), "data"); }},
        {"paths", "an empty data folder",
         [] {
             // A file goes into the old folder as well as the new one. Going back to the old
             // folder without emptying it would fail the check, and so would staying in the new
             // one.
             WriteFile(Paths::DataDir() / "probe", "x");
             Paths::SetDataDir(dirt().elsewhere.path());
             WriteFile(dirt().elsewhere / "probe", "x");
         },
         [] {
             EXPECT_TRUE(std::filesystem::is_directory(Paths::DataDir()));
             EXPECT_TRUE(std::filesystem::is_empty(Paths::DataDir()));
         }},
        {"device", "the device id is read again",
         [] {
             const auto before = Paths::DataDir();
             Paths::SetDataDir(dirt().deviceDir.path());
             std::filesystem::remove(dirt().deviceDir / "device_id");  // a new id, not one read
             // The call is made for its side effect: the id is now held in memory, and that is the
             // dirt.
             Device::uniqueIdentifier();
             Paths::SetDataDir(before);
         },
         [] {
             const auto before = Paths::DataDir();
             Paths::SetDataDir(dirt().deviceDir.path());
             // An id still held in memory would be returned instead of this one, so getting
             // "fresh-id" shows that the file was read again.
             WriteFile(dirt().deviceDir / "device_id", "fresh-id\n");
             EXPECT_EQ(Device::uniqueIdentifier(), "fresh-id");
             Paths::SetDataDir(before);
         }},
        {"device", "reachability is the machine's",
         [] {
             // The machine's real answer is noted before it is overridden, so this row must be
             // dirtied from a clean state; a second time in a row it would note the override.
             dirt().machineReachability = Device::internetReachability();
             // Picks a value that differs from the real one: a machine without a network gets the
             // carrier network, and one with a network gets none.
             Device::SetReachabilityOverride(dirt().machineReachability == NetworkReachability::NotReachable
                                                 ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                 : NetworkReachability::NotReachable);
         },
         [] { EXPECT_EQ(Device::internetReachability(), dirt().machineReachability); }},
        {"run store", "the stand-in for no store is empty",
         [] {
             PrefsStore::SetPrefs(nullptr);
             // With no store set, Prefs() still gives a store that can be written to, and what is
             // written there would be seen by later tests that set none.
             PrefsStore::Prefs().SetInt("probe", 1);
         },
         [] {
             PrefsStore* run = &PrefsStore::Prefs();
             PrefsStore::SetPrefs(nullptr);
             const bool empty = PrefsStore::Prefs().Keys().empty();
             PrefsStore::SetPrefs(run);
             EXPECT_TRUE(empty);
         }},
        {"run store", "a run store, empty",
         [] {
             PrefsStore::Prefs().SetInt("probe", 1);
             dirt().otherStore.OpenInMemory();
             dirt().otherStore.SetInt("probe", 1);
             // The store in use now belongs to dirt(). The check wants a different one, open and
             // empty, so emptying this one would not be enough.
             PrefsStore::SetPrefs(&dirt().otherStore);
         },
         [] {
             EXPECT_NE(&PrefsStore::Prefs(), &dirt().otherStore);
             EXPECT_TRUE(PrefsStore::Prefs().isOpen());
             EXPECT_TRUE(PrefsStore::Prefs().Keys().empty());
         }},
        {"log", "the switch is on", [] { Log::SetEnabled(false); }, [] { EXPECT_TRUE(Log::Enabled()); }},
        {"log", "no extra receivers",
         [] { Log::AddSink([](LogLevel, std::string_view) { ++dirt().sinkCalls; }); },
         [] {
             const bool was = Log::Enabled();
             // The log is switched on for the probe, because a silent log would let a leftover
             // receiver go unnoticed. The switch is then put back as it was.
             Log::SetEnabled(true);
             // Compared with the count just before the probe, not with 0, since the receiver may
             // have counted other lines while it was installed.
             const int before = dirt().sinkCalls;
             Log::Info("probe");
             Log::SetEnabled(was);
             EXPECT_EQ(dirt().sinkCalls, before);
         }},
    };
    return rows;
}

// Runs in table order, and later rows work on what earlier ones left: the services, for one, are
// replaced twice.
void DirtyEveryRow() {
    for (const Row& row : Rows()) row.dirty();
}

void ExpectEveryRowClean() {
    for (const Row& row : Rows()) {
        // Names the part and the row in each failure, which the bare expectation could not tell
        // apart from the others.
        SCOPED_TRACE(std::string(row.part) + ": " + row.what);
        row.expectClean();
    }
}

// How many failures f reports, without failing the test.
template <class F>
int FailuresOf(F&& f) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // Failures on this thread go into the array while the reporter lives. Those on other
        // threads are still reported as usual, so f should check on the calling thread.
        f();
    }
    return failures.size();
}

TEST(World, EveryResettablePartHasARowAndEveryRowAPart) {
    std::set<std::string> parts, rows;
    for (const WorldPart& part : WorldParts()) {
        // A part without a reset function is left out, as there is nothing a row could show to be
        // cleaned.
        if (part.reset) parts.insert(part.name);
    }
    for (const Row& row : Rows()) rows.insert(row.part);
    // Equal sets catch both mistakes: a new part for which nobody wrote a row, and a row whose
    // part was renamed or removed.
    EXPECT_EQ(parts, rows);
}

TEST(World, OneResetCleansEveryDirtiedPart) {
    DirtyEveryRow();
    for (const Row& row : Rows()) {
        // Proves each check against the dirt before it is trusted after the reset. The failures
        // are expected here, so they are counted and kept out of this test's own result.
        EXPECT_GT(FailuresOf(row.expectClean), 0) << row.part << ": the check does not see the dirt of " << row.what;
    }
    ResetWorld();
    ExpectEveryRowClean();
}

// Dirties everything through the fixture's own engine, then fails.
class DirtyFailingTest : public WorldTest {
public:
    using WorldTest::SetUp;
    using WorldTest::TearDown;
    // Called directly by the test below and not registered with the framework, which is why SetUp
    // and TearDown are made public above.
    void TestBody() override {
        DirtyEveryRow();
        FAIL() << "failed on purpose";
    }
};

TEST(World, AFailedTestLeavesNothingBehindAfterItsTearDownAndAfterItsFixture) {
    auto test = std::make_unique<DirtyFailingTest>();
    test->SetUp();
    // Exactly one failure means that only the one on purpose happened: an ASSERT failing in one of
    // the rows would make it two.
    EXPECT_EQ(FailuresOf([&] { test->TestBody(); }), 1);
    test->TearDown();
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
    ExpectEveryRowClean();

    // Dirtied once more between TearDown and the destructor. The fixture's engine is gone by now,
    // so the rows make their own, and destroying the fixture has to do the cleaning by itself.
    DirtyEveryRow();
    test.reset();
    ExpectEveryRowClean();
}

TEST(WorldListenerTest, APlainTestCannotLeakAndWhatCannotBeUndoneFailsIt) {
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    // A listener of its own, called by hand, so that what it reports can be intercepted here.
    WorldListener listener;

    DirtyEveryRow();
    // Dirt that a reset can undo is cleaned without failing the test that left it.
    EXPECT_EQ(FailuresOf([&] { listener.OnTestEnd(info); }), 0);
    ExpectEveryRowClean();

    // A bare Object made outside an engine, so no engine's end would destroy it.
    struct Loose : Object {};
    // Each text is both the expected message and the choice of what to leak. The search below is
    // case-sensitive: "an Engine still running" matches "Engine", while the second text has only
    // "engine" and takes the other branch.
    for (const char* leak : {"an Engine still running", "1 scene objects or components without an engine"}) {
        SCOPED_TRACE(leak);
        // Owned by the loop body, so the leak is alive while the listener runs and gone before the
        // next round, which would otherwise report two leaks.
        std::unique_ptr<Engine> engine;
        std::unique_ptr<Loose> object;
        if (std::string(leak).find("Engine") != std::string::npos) {
            engine = std::make_unique<Engine>();
        } else {
            object = std::make_unique<Loose>();
        }
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            listener.OnTestEnd(info);
        }
        // Has to stop here if it fails, because the next line reads the first result and an empty
        // array has none.
        ASSERT_EQ(failures.size(), 1);
        EXPECT_THAT(failures.GetTestPartResult(0).message(), HasSubstr(leak));
    }
}

}  // namespace
}  // namespace rw::test
