// The persistent canvas: its start-up steps and the camera it follows.
#include <gtest/gtest.h>

#include <any>

#include "core/global_canvas.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace {

// Stands in for the network panel and counts how often it is registered.
class FakeHub : public rw::Component, public INetworkCheckerHub {
public:
    int registered = 0;
    void Register() override { ++registered; }
};

// The canvas object is made once in Boot and lives through the later loads, while each Level load
// brings a new main camera that the canvas has to pick up.
TEST(GlobalCanvasTest, RegistersTheNetworkPanelAndFollowsEachLoadedScenesMainCamera) {
    rw::Engine engine;
    engine.scenes().Register({"Boot", nullptr, [](rw::Scene&, std::any&) {
        auto& object = rw::SceneObject::Create("GlobalCanvas");
        auto& canvas = object.AddComponent<rw::Canvas>();
        auto& global = object.AddComponent<GlobalCanvas>();
        // Without this the object would go with the Boot scene when Level is loaded.
        global.dontDestroyOverload = true;
        global.canvas = &canvas;
        global.networkCheckerHub = &object.AddComponent<FakeHub>();
    }});
    engine.scenes().Register({"Level", nullptr, [](rw::Scene&, std::any&) {
        auto& camera = rw::SceneObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<rw::Camera>();
    }});
    engine.scenes().LoadScene("Boot");
    GlobalCanvas* global = GlobalCanvas::Instance();
    ASSERT_NE(global, nullptr);
    auto* hub = global->sceneObject().GetComponent<FakeHub>();
    // Loading alone does not register the hub; that comes with the first frame.
    EXPECT_EQ(hub->registered, 0);
    engine.RunFrames(1);
    EXPECT_EQ(hub->registered, 1);

    // Two loads, so the second shows the canvas letting go of the old camera for the new one.
    for (int load = 0; load < 2; ++load) {
        engine.scenes().LoadScene("Level");
        rw::Camera* main = rw::Camera::main();
        ASSERT_NE(main, nullptr);
        // Checked before a frame is run, so the camera must be taken over during the load.
        EXPECT_EQ(global->canvas->worldCamera.Get(), main);
        engine.RunFrames(1);
    }
    EXPECT_EQ(hub->registered, 1);
    EXPECT_EQ(GlobalCanvas::Instance(), global);
}

}  // namespace
