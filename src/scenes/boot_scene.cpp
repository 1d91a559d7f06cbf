/*
 * Creates the objects of the boot scene in a fixed order that carries their wiring: the canvas
 * takes the test suite for its button, and its pop-up must exist before the network checker
 * starts. Objects needed in later scenes are marked to survive loading, by a flag on a component
 * or by a direct call to the engine; the camera, the title and InitScene are not marked here. Of
 * the BootOptions, log goes to the test suite and level to InitScene.
 */
#include "scenes/boot_scene.h"

#include "core/banner_ui_dont_destroy.h"
#include "core/db_controller.h"
#include "core/global_canvas.h"
#include "core/sound_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/game_scenes.h"
#include "scenes/init_scene.h"
#include "scenes/prefabs/network_checker_hub_prefab.h"
#include "progression/level_reward_controller.h"
#include "scenes/prefabs/progression_prefab.h"
#include "scenes/ui_parts.h"
#include "services/ad/applovin_max_controller.h"
#include "services/api_request.h"
#include "services/firebase_initializer.h"
#include "services/firebase_push.h"
#include "services/firebase_remote_config_controller.h"
#include "services/in_app_review_controller.h"
#include "services/network_checker.h"
#include "services/network_checker_hub.h"
#include "services/test_suite.h"

namespace {

// The controller receives entries just for the names in these two tables, so a new SoundName needs
// a place in one of them as well.
constexpr SoundName kSounds[] = {
    SoundName::Button_Click,          SoundName::Sound_FoodThin,           SoundName::Sound_FoodFat,
    SoundName::Sound_FallDownFatPlayer, SoundName::Sound_FallDownThin1Player, SoundName::Sound_FallDownThin2Player,
    SoundName::Sound_FallDownThin3Player, SoundName::Sound_WinGame,       SoundName::Sound_UpgradeSkin,
    SoundName::Sound_FailGame,        SoundName::Sound_CollectKey,
};
constexpr SoundName kMusics[] = {SoundName::Music_GB, SoundName::Music_Dance};

void BuildSound() {
    auto& object = rw::SceneObject::Create("SoundController");
    auto& sound = object.AddComponent<SoundController>();
    sound.dontDestroyOverload = true;
    auto& clips = rw::Engine::Current().System<rw::AudioSystem>().clips();
    // SoundNameText gives the key by which the clip is looked up, so a clip has to be stored under
    // that text.
    for (SoundName name : kSounds) sound.sounds.push_back({name, 1.0f, clips.Get(SoundNameText(name)), {}});
    for (SoundName name : kMusics) sound.musics.push_back({name, 1.0f, clips.Get(SoundNameText(name)), {}});
}

void BuildServices() {
    auto& ads = rw::SceneObject::Create("ApplovinMaxController");
    ads.AddComponent<Velk::Ad::ApplovinMaxController>().dontDestroyOnLoad = true;

    auto& firebase = rw::SceneObject::Create("Firebase");
    // The three Firebase components share one object, so the flag set on this one keeps the push
    // and the initializer alive along with it.
    firebase.AddComponent<FirebaseRemoteConfigController>().dontDestroyOverload = true;
    // Added before the initializer, which is handed its address.
    auto& push = firebase.AddComponent<FirebasePush>();
    firebase.AddComponent<FirebaseInitializer>().remoteNotification = &push;

    auto& review = rw::SceneObject::Create("InAppReviewController");
    review.AddComponent<InAppReviewController>().dontDestroyOverload = true;

    // Feedback requests outlive the panel that sends them.
    rw::SceneObject::Create("APIRequest").AddComponent<APIRequest>().dontDestroyOverload = true;
}

void BuildGlobalCanvas(TestSuite& testSuite) {
    auto& object = ui::MakeCanvas("GlobalCanvas", 10);
    auto& global = object.AddComponent<GlobalCanvas>();
    global.dontDestroyOverload = true;
    global.canvas = object.GetComponent<rw::Canvas>();
    rw::Transform& root = object.transform();

    // Slots of the parts that come with the level progression.
    ui::MakeRect("LevelBar", root, {0, 880}, {900, 110});
    ui::MakeRect("LevelReward", root, {0, 0}, {1080, 1920}).SetActive(false);
    global.levelBar = &MakeLevelBar(root);
    global.levelReward = &MakeLevelReward(root);

    // Debug buttons, down the left edge.
    rw::Ref<TestSuite> suite = &testSuite;
    // The suite lives on another object, so the button holds a Ref and tests it on each tap; with
    // the suite gone, the tap does nothing.
    global.testSuitBtn = &ui::MakeButton("TestSuitBtn", root, {-440, 420}, {160, 100}, "TEST",
                                         [suite] {
                                             if (TestSuite* s = suite.Get()) s->RunTestSuite();
                                         })
                              .sceneObject();
    // The cheat buttons capture a plain pointer: they are children of the object that carries the
    // GlobalCanvas, so they go when it goes.
    GlobalCanvas* canvas = &global;
    global.cheatPrevLvBtn = &ui::MakeButton("CheatPrevLvBtn", root, {-440, 300}, {160, 100}, "<",
                                            [canvas] { canvas->CheatPrevLv(); })
                                 .sceneObject();
    global.cheatNextLvBtn = &ui::MakeButton("CheatNextLvBtn", root, {-440, 180}, {160, 100}, ">",
                                            [canvas] { canvas->CheatNextLv(); })
                                 .sceneObject();
    // Last: over everything else on the canvas.
    global.networkCheckerHub = &BuildNetworkCheckerHub(root);
}

void BuildBanner() {
    auto& object = ui::MakeCanvas("BannerUI", 20);
    object.AddComponent<BannerUIDontDestroy>().dontDestroyOverload = true;
    // The strip the banner advert covers at the bottom of the screen.
    auto& strip = ui::MakeRect("BannerArea", object.transform(), {0, 0}, {0, 170});
    auto& rect = *strip.GetComponent<rw::RectTransform>();
    // Anchored to both lower corners, the strip spans the canvas: its width of 0 adds nothing to
    // that span, and the pivot at y = 0 lets the 170 units rise from the bottom edge.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    // Set after the anchors and the pivot, since the position is measured from them.
    rect.SetAnchoredPosition({0, 0});
    auto& frame = strip.AddComponent<rw::Image>();
    frame.color = {1, 1, 1, 0};
    // The image is fully transparent, but as a raycast target it would still catch taps meant for
    // what lies beneath.
    frame.raycastTarget = false;
}

void BuildTitle() {
    auto& cameraObject = rw::SceneObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<rw::Camera>();
    camera.clearFlags = rw::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.97f, 0.78f, 0.9f, 1};

    auto& title = ui::MakeCanvas("TitleCanvas", 0);
    auto& name = ui::MakeText("Title", title.transform(), {0, 250}, {1000, 260}, "RUNWAY", 170);
    name.bold = true;
    name.outlineColor = {0.45f, 0.15f, 0.45f, 1};
    name.outlineWidth = 6;
    auto& loading = ui::MakeText("Loading", title.transform(), {0, -400}, {800, 100}, "Loading...", 60);
    loading.color = {0.45f, 0.2f, 0.5f, 1};
}

}  // namespace

void BuildBootScene(const BootOptions& options) {
    // The debug switch first: every later creation step logs through it.
    auto& suiteObject = rw::SceneObject::Create("TestSuite");
    auto& testSuite = suiteObject.AddComponent<TestSuite>();
    testSuite.enable = options.log;
    // The persistent canvas's test button calls it in every scene.
    rw::Engine::Current().DontDestroyOnLoad(suiteObject);

    // Precedes the canvas because level markers ask for this instance when they show a number;
    // without one they count as if in the first loop.
    rw::SceneObject::Create("DBController").AddComponent<DBController>().dontDestroyOverload = true;
    BuildSound();
    BuildServices();
    BuildGlobalCanvas(testSuite);
    // After the canvas, whose pop-up listens from its start on: the first check already counts.
    auto& network = rw::SceneObject::Create("NetworkChecker");
    network.AddComponent<NetworkChecker>();
    rw::Engine::Current().DontDestroyOnLoad(network);
    BuildBanner();
    BuildTitle();
    // Created last, so that the persistent objects and the title are in place before it can start
    // the level given in the options.
    rw::SceneObject::Create("InitScene").AddComponent<InitScene>().startLevel = options.level;
}
