// The level interface drawn end to end over a small stand-in world: the start screen, the HUD
// during a run, the revive hub, the tutorial and the result hubs. RUNWAY_SHOTS_DIR=/tmp keeps
// them; the README's pictures come from real levels (test_level_pictures.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "flow/game_controller.h"
#include "flow/stub_runner.h"
#include "flow/result_hubs.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "scenes/prefabs/level_flow_prefab.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace rw {
namespace {

// Drives the level interface through its states in one test and draws a 1080 by 1920 picture at
// each stop. BuildWorld stands up a camera, a strip of runway and a stub runner; the controllers
// and event pushes then move the flow on, with engine time run in between so the animations
// settle. The state carries over from one picture to the next, so each step relies on the hub
// before it having been closed. Only the width of each picture is asserted; how it looks is left
// to the eye.
class LevelFlowPictures : public test::WorldTest {};

// A bit of the level behind the HUD: the lilac runway over water and the runner.
StubRunner& BuildWorld(Engine& engine) {
    SceneObject& camObj = engine.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    Camera& camera = camObj.AddComponent<Camera>();
    camera.fieldOfView = 50;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.80f, 0.90f, 1.0f, 1};
    camObj.transform().SetPosition({0, 4.2f, -6.5f});
    camObj.transform().SetEulerAngles({22, 0, 0});
    auto box = [&](vec3 at, vec3 size, vec4 color) {
        SceneObject& o = engine.CreateObject("ground");
        o.AddComponent<MeshRenderer>().material.color = color;
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
    };
    // The boxes stack by half heights: the water reaches from -0.9 to -0.1, the runway from -0.1
    // to 0, and the white edges stand up to 0.05, just proud of the runway.
    box({0, -0.5f, 40}, {120, 0.8f, 120}, {0.35f, 0.80f, 0.82f, 1});
    box({0, -0.05f, 40}, {4.4f, 0.1f, 90}, {0.80f, 0.68f, 0.92f, 1});
    box({-2.25f, -0.02f, 40}, {0.12f, 0.14f, 90}, {1, 1, 1, 1});
    box({2.25f, -0.02f, 40}, {0.12f, 0.14f, 90}, {1, 1, 1, 1});

    SceneObject& player = engine.CreateObject("Player");
    StubRunner& runner = player.AddComponent<StubRunner>();
    SceneObject& body = engine.CreateObject("Body", &player.transform());
    SkinnedMeshRenderer& skin = body.AddComponent<SkinnedMeshRenderer>();
    skin.look.top = {0.98f, 0.36f, 0.62f, 1};
    // Shape 0 is the one the heavy runner in test_level_pictures.cpp carries at 100, so 30 gives a
    // mild version of it.
    skin.SetBlendShapeWeight(0, 30);
    SceneObject& hair = engine.CreateObject("Hair", &body.transform());
    auto& hairSkin = hair.AddComponent<SkinnedMeshRenderer>();
    hairSkin.model = Models::kHairPonytail;
    hairSkin.material.color = {0.35f, 0.2f, 0.1f, 1};
    return runner;
}

TEST_F(LevelFlowPictures, StartHudReviveAndTutorial) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);

    StubRunner* runner = nullptr;
    {
        AwakeBatch batch(engine);
        runner = &BuildWorld(engine);
        BuildLevelFlow();
    }
    // Join dereferences the level context, so it has to follow the block that builds the flow.
    runner->Join(*GameHelper::Instance());
    const char* extra = std::getenv("RUNWAY_SHOTS_DIR");
    test::TempDir shots("runway-flow-shots");
    auto shoot = [&](const char* name) {
        // An empty variable counts as unset. With RUNWAY_SHOTS_DIR=/tmp, "hud.png" becomes
        // /tmp/flow_hud.png; otherwise it lands in the temp folder.
        const std::string path = extra && *extra ? std::string(extra) + "/flow_" + name : (shots / name).string();
        testing::Picture pic = testing::Shoot(*backend, engine, {1080, 1920}, path);
        EXPECT_EQ(pic.width, 1080) << name;
    };
    // Whole frames at 60 a second, any fraction cut off: 0.5 s is 30 frames, 4.5 s is 270.
    auto seconds = [&](float s) { engine.RunFrames(static_cast<int>(s * 60)); };

    EventDispatcher::Push(EventID::UpdateWeight, int32_t{25});
    seconds(1.0f);
    shoot("start_screen.png");

    GameController::Instance()->OnPlayBtnClick();
    seconds(1.0f);
    GameController::Instance()->OnTapToPlay();
    EventDispatcher::Push(EventID::UpdateWeight, int32_t{45});
    seconds(0.5f);
    shoot("hud.png");

    // No fall is played here, so the dead state is set by hand before the hub is asked for.
    runner->state = PlayerState::Dead;
    GameHelper::Instance()->ShowReviveHub();
    seconds(4.5f);
    shoot("revive_hub.png");

    UIController::Instance()->CloseReviveHub(false);
    seconds(1.0f);
    UIController::Instance()->OpenTutorial();
    seconds(1.0f);
    shoot("tutorial.png");

    // The result hubs.
    auto shootExtra = [&](const char* name) {
        // Same choice of folder as shoot, but without the "flow_" prefix.
        const std::string path = extra && *extra ? std::string(extra) + "/" + name : (shots / name).string();
        EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, path).width, 1080) << name;
    };
    UIController::Instance()->tutorialGuide->Swipe(-40);
    seconds(0.6f);
    shootExtra("tutorial_page2.png");
    // Closed before the win hub opens, as the win hub is before the fail hub, so no picture holds
    // two of them.
    UIController::Instance()->tutorialGuide->Close();
    GameHelper::Instance()->ShowWinHub();
    seconds(1.5f);
    shootExtra("win_hub.png");
    UIController::Instance()->winHub->Close();
    GameHelper::Instance()->CallFailHub();
    seconds(1.0f);
    shootExtra("fail_hub.png");
}

}  // namespace
}  // namespace rw
