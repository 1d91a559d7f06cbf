/*
 * Builds the world that the flow tests run in. SetUp makes the long-lived objects and registers a
 * builder for each level scene; loading a level then calls BuildLevel, which makes the player, the
 * flow controller and the HUD with its hubs. Tests drive the flow through the accessors, move time
 * with Seconds and read the outcome from the scene, the fake adverts and the level bar. The
 * objects from SetUp keep their state across loads within a test, while a level's objects are
 * replaced, so fetch flow(), ui(), helper() and runner() again after a load.
 */
#pragma once
// A level scene with the level flow and a bare HUD, built by hand as a scene would be, and the
// persistent parts it meets (store, advert controller, persistent canvas with a level bar).
#include <memory>
#include <string>
#include <vector>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "core/game_helper.h"
#include "core/global_canvas.h"
#include "core/level_game.h"
#include "core/sound_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "flow/game_controller.h"
#include "flow/result_hubs.h"
#include "flow/stub_runner.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ad/applovin_max_controller.h"
#include "services/ad/fake_ads.h"
#include "support/world.h"

// The level progress bar as the flow sees it.
class FakeLevelBar : public rw::Component, public ILevelBar {
public:
    // Set to false by a test to act out a bar that is not ready, which the flow must not advance.
    bool initialised = true;
    // A count and not a flag, so that a second advance for the same level would show.
    int advanced = 0;
    bool shown = false;
    bool isInitialzed() const override { return initialised; }
    void NextLevel() override { ++advanced; }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
};

class FlowTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        // Set before the advert controller exists, so that whatever it asks of the service from
        // the start reaches the fake.
        rw::Services::SetAds(ads);
        {
            // The inner braces close this batch before FinishInit, so the objects have their
            // fields set by the time the adverts report that they are ready.
            rw::AwakeBatch batch(engine);
            rw::SceneObject& db = engine.CreateObject("DBController");
            // The four objects made here must outlive the scene loads of a test, so each sets its
            // own keep-alive flag.
            db.AddComponent<DBController>().dontDestroyOverload = true;
            rw::SceneObject& adObject = engine.CreateObject("Ads");
            adController = &adObject.AddComponent<Velk::Ad::ApplovinMaxController>();
            adController->dontDestroyOnLoad = true;
            rw::SceneObject& canvas = engine.CreateObject("GlobalCanvas");
            GlobalCanvas& global = canvas.AddComponent<GlobalCanvas>();
            global.dontDestroyOverload = true;
            // The bar sits on the canvas object and goes with it: once a test destroys the canvas,
            // this pointer must not be read.
            bar = &canvas.AddComponent<FakeLevelBar>();
            global.levelBar = bar;
            rw::SceneObject& soundObject = engine.CreateObject("Sound");
            sound = &soundObject.AddComponent<SoundController>();
            sound->dontDestroyOverload = true;
            sound->sounds = {{SoundName::Sound_FailGame, 1.0f, Clip(3), {}}};
            // Both musics start at volume 1, so the 0.2 that the music test reads after a level
            // start comes from the flow.
            sound->musics = {{SoundName::Music_GB, 1.0f, Clip(5), {}}, {SoundName::Music_Dance, 1.0f, Clip(5), {}}};
        }
        ads->FinishInit();
        // Lets the first request for a rewarded advert find one to show.
        ads->rewardedReady = true;
        RegisterScenes();
    }

    static rw::AudioClipPtr Clip(float seconds) {
        auto clip = std::make_shared<rw::AudioClip>();
        clip->name = "tone";
        clip->sampleRate = 8000;
        clip->samples.assign(static_cast<size_t>(8000 * seconds), 0.1f);
        return clip;
    }

    // The scenes: a flow level for each scene level, and the shop.
    void RegisterScenes() {
        auto& scenes = engine.scenes();
        scenes.Register({"Boot", nullptr, [](rw::Scene&, std::any&) {}});
        for (int level = 1; level <= GameConfig::MAX_LEVEL; ++level) {
            // Capturing this makes the call below virtual, so a derived fixture can supply its own
            // level. The name is logged on each load, replays included.
            scenes.Register({LevelGame::SceneName(level), nullptr, [this](rw::Scene& scene, std::any&) {
                                 loaded.push_back(scene.name());
                                 BuildLevel();
                             }});
        }
        // The shop has no HUD or flow of its own, so load a level again before using flow() or
        // ui().
        scenes.Register({"Shop", nullptr, [this](rw::Scene& scene, std::any&) { loaded.push_back(scene.name()); }});
    }

    // Loads a level scene and runs its first frame.
    void LoadLevel(int sceneLevel) {
        engine.scenes().LoadScene(LevelGame::SceneName(sceneLevel));
        // One frame covers the load and the start of the new objects, whose effects the tests read
        // straight after.
        engine.RunFrames(1);
    }

    // Adds the RectTransform first, so an image, text or button put on the object later finds it
    // in place. The scene owns the object; callers only keep its address.
    rw::SceneObject& Rect(const std::string& name, rw::Transform& parent, rw::vec2 size = {100, 100}) {
        rw::SceneObject& o = rw::SceneObject::Create(name, &parent);
        o.AddComponent<rw::RectTransform>().sizeDelta = size;
        return o;
    }

    // A hub, inactive, with its body at scale 0.
    template <class H>
    H& Hub(const std::string& name, rw::Transform& root) {
        rw::SceneObject& object = Rect(name, root);
        H& h = object.AddComponent<H>();
        h.main = &Rect("Main", object.transform());
        h.main->transform().SetLocalScale(rw::vec3(0));
        // Closed means both an inactive object and a body at scale 0, the state the tests expect
        // again once a close has finished.
        object.SetActive(false);
        return h;
    }

    // The order follows the links: the helper must exist before the player joins it, and the HUD
    // is filled in before the helper is pointed at it.
    virtual void BuildLevel() {
        rw::SceneObject& helperObject = rw::SceneObject::Create("GameHelper");
        GameHelper& helper = helperObject.AddComponent<GameHelper>();
        rw::SceneObject& player = rw::SceneObject::Create("Player");
        // Read while the level is built, so a test that wants another start must change
        // playerStart before the load. The same point is the expected fallback of a revive.
        player.transform().SetPosition(playerStart);
        StubRunner& runner = player.AddComponent<StubRunner>();
        runner.Join(helper);
        rw::SceneObject::Create("GameController").AddComponent<GameController>();

        rw::SceneObject& canvas = rw::SceneObject::Create("HUD");
        canvas.AddComponent<rw::RectTransform>();
        canvas.AddComponent<rw::Canvas>();
        UIController& ui = canvas.AddComponent<UIController>();
        rw::Transform& root = canvas.transform();
        ui.tapToPlayBtn = &Rect("TapToPlayBtn", root);
        ui.tapToPlayBtn->SetActive(false);
        ui.jumpGuide = &Rect("JumpGuide", root);
        ui.jumpGuide->SetActive(false);
        rw::SceneObject& bar = Rect("WeightBar", root);
        ui.weightBar = &bar;
        ui.weightAmount = &Rect("WeightAmount", bar.transform()).AddComponent<rw::Image>();
        ui.weightTxt = &Rect("WeightTxt", bar.transform()).AddComponent<rw::Text>();
        bar.SetActive(false);
        ui.playBtnTran = Rect("PlayBtn", root).GetComponent<rw::RectTransform>();
        // The play button waits off to the left and the logo off to the right. The entrance slides
        // both to 0, and pressing play sends them back to -2000 and 2000.
        ui.playBtnTran->SetAnchoredPositionX(-2000);
        ui.logotran = Rect("Logo", root).GetComponent<rw::RectTransform>();
        ui.logotran->SetAnchoredPositionX(2000);
        ui.shopBtn = &Rect("ShopBtn", root).AddComponent<rw::Button>();
        ui.upgradeBtn = &Rect("UpgradeBtn", root).AddComponent<rw::Button>();
        ui.tutorialBtn = &Rect("TutorialBtn", root).AddComponent<rw::Button>();
        // The buttons start at scale 0 because the entrance grows them to 1.
        for (rw::Button* b : {ui.shopBtn.Get(), ui.upgradeBtn.Get(), ui.tutorialBtn.Get()}) {
            b->transform().SetLocalScale(rw::vec3(0));
        }
        ui.levelTxt = &Rect("LevelTxt", root).AddComponent<rw::Text>();

        WinHub& win = Hub<WinHub>("WinHub", root);
        win.nextLevelBtn = &Rect("NextLevelBtn", win.main->transform());
        // Off at first, so the win test can see that opening the hub turns it on.
        win.nextLevelBtn->SetActive(false);
        ui.winHub = &win;
        ui.failHub = &Hub<FailHub>("FailHub", root);
        ReviveHub& revive = Hub<ReviveHub>("ReviveHub", root);
        revive.noThanksBtn = &Rect("NoThanksBtn", revive.main->transform());
        // Starts at 0 because the revive hub lets this button grow only after three seconds.
        revive.noThanksBtn->transform().SetLocalScale(rw::vec3(0));
        ui.reviveHub = &revive;

        rw::SceneObject& panelObject = Rect("TutorialPanel", root);
        TutorialPanel& panel = panelObject.AddComponent<TutorialPanel>();
        panel.main = &Rect("Main", panelObject.transform());
        panel.main->transform().SetLocalScale(rw::vec3(0));
        // Makes a page and a dot for each tutorial page: 3 gives Guide0 to Guide2 and Dot0 to
        // Dot2. The count is read here, so set it before LoadLevel.
        for (int i = 0; i < tutorialPages; ++i) {
            rw::SceneObject& page = Rect("Guide" + std::to_string(i), panel.main->transform());
            rw::SceneObject& dot = Rect("Dot" + std::to_string(i), panel.main->transform());
            panel.guides.push_back({page.GetComponent<rw::RectTransform>(), &dot});
        }
        panel.okBtn = &Rect("OkBtn", panel.main->transform());
        // Unlike a hub, the panel's own object stays active and only its body is switched off.
        panel.main->SetActive(false);
        ui.tutorialGuide = &panel;
        helper.hubs = &ui;
    }

    // Runs `seconds` of frames at the headless 60 fps.
    void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    // The reward of the rewarded advert on show.
    void EarnReward() {
        // Raises the event on the controller directly, so no real advert has to run. Call it after
        // the flow has asked for one.
        adController->OnRewardedAdReceivedRewardEvent("reward", rw::AdReward{}, rw::AdInfo{});
        // Readies the next advert, so that a test can ask again in a later round. A test that ends
        // an advert without the reward has to do this itself.
        ads->rewardedReady = true;
    }

    // These accessors dereference without a check, so a level must be loaded first.
    GameController& flow() { return *GameController::Instance(); }
    UIController& ui() { return *UIController::Instance(); }
    GameHelper& helper() { return *GameHelper::Instance(); }
    // The cast gives null, and the dereference fails, if a level hooks in a player of another
    // type.
    StubRunner& runner() { return *dynamic_cast<StubRunner*>(helper().flowPlayer.Get()); }
    DBController& db() { return *DBController::Instance(); }

    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    Velk::Ad::ApplovinMaxController* adController = nullptr;
    FakeLevelBar* bar = nullptr;
    SoundController* sound = nullptr;
    // Scene names in load order; a test clears it to count only the loads that follow.
    std::vector<std::string> loaded;
    rw::vec3 playerStart{0, 0.5f, -3};
    int tutorialPages = 3;
};
