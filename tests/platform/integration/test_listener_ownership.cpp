// Every listener mechanism of the platform (UI events, service events, the scene-loaded
// notification) skips a listener whose component was destroyed without disconnecting it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/services/local_push.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/data_dir_scope.h"
#include "support/log_capture.h"

namespace rw {
namespace {

// Connects to a mechanism and never disconnects.
struct Ear : Component {
    // Hear does not check this for null, so it has to be set before anything fires.
    std::vector<std::string>* heard = nullptr;
    void Hear(const std::string& what) { heard->push_back(name() + " " + what); }
};

// Carries state between the steps of one mechanism; button stays null except in the UI case, whose
// build step sets it.
struct Rig {
    Engine& engine;
    Button* button = nullptr;
};

// The steps run in the order build, connect, fire. The connect step runs once per ear, so it has
// to add a listener and not replace the one before.
struct Mechanism {
    const char* name;
    std::function<void(Rig&)> build;
    std::function<void(Rig&, Ear&)> connect;
    std::function<void(Rig&)> fire;  // the way the game meets it
    const char* heard;
};

TEST(ListenerOwnership, ADestroyedComponentThatForgotToDisconnectIsNotCalled) {
    const Mechanism mechanisms[] = {
        {"UI click",
         [](Rig& r) {
             SceneObject& canvas = r.engine.CreateObject("canvas");
             canvas.AddComponent<Canvas>();
             r.engine.DontDestroyOnLoad(canvas);
             SceneObject& o = r.engine.CreateObject("button", &canvas.transform());
             o.AddComponent<RectTransform>().sizeDelta = {400, 400};
             o.AddComponent<Image>();
             r.button = &o.AddComponent<Button>();
         },
         [](Rig& r, Ear& ear) { r.button->onClick.Connect(&ear, [&ear] { ear.Hear("click"); }); },
         [](Rig& r) {
             // This is the centre of the 1080 by 1920 screen set below, which the button covers.
             // Press and release at the same spot, each in its own frame, make the click.
             r.engine.System<Input>().QueuePointerDown(540, 960);
             r.engine.RunFrames(1);
             r.engine.System<Input>().QueuePointerUp(540, 960);
             r.engine.RunFrames(1);
         },
         "click"},
        {"service event",
         [](Rig& r) { r.engine.System<LocalPushMessaging>(); },
         [](Rig& r, Ear& ear) {
             r.engine.System<LocalPushMessaging>().messageReceived.Connect(
                 &ear, [&ear](const PushMessage& m) { ear.Hear(m.from); });
         },
         [](Rig& r) {
             PushMessage m;
             m.from = "news";
             r.engine.System<LocalPushMessaging>().InjectMessage(m);
             r.engine.RunFrames(1);
         },
         "news"},
        {"scene loaded",
         [](Rig& r) { r.engine.scenes().Register({"Next", nullptr, [](Scene&, std::any&) {}}); },
         [](Rig& r, Ear& ear) {
             // The ear records the loaded scene's name. The fire step runs no frame after
             // LoadScene, so the test relies on this signal being raised before that call returns.
             r.engine.scenes().sceneLoaded.Connect(
                 &ear, [&ear](Scene& scene, LoadSceneMode) { ear.Hear(scene.name()); });
         },
         [](Rig& r) { r.engine.scenes().LoadScene("Next"); },
         "Next"},
    };
    for (const auto& m : mechanisms) {
        SCOPED_TRACE(m.name);
        test::DataDirScope dir;
        Engine engine;
        engine.System<Input>().SetScreenSize(1080, 1920);
        test::LogCapture log;
        Rig rig{engine};
        m.build(rig);
        std::vector<std::string> heard;
        auto ear = [&](const char* name) -> Ear& {
            SceneObject& o = engine.CreateObject(name);
            // Without this the load in the scene case would destroy the kept ear along with the
            // old scene.
            engine.DontDestroyOnLoad(o);
            Ear& e = o.AddComponent<Ear>();
            e.heard = &heard;
            return e;
        };
        // Connected first, so the dead listener comes ahead of the live one, and skipping it must
        // not stop the call to the other.
        Ear& forgetful = ear("forgetful");
        m.connect(rig, forgetful);
        m.connect(rig, ear("kept"));
        engine.Destroy(forgetful.sceneObject());
        // The destroy takes effect in this frame; firing sooner could still reach a live
        // component.
        engine.RunFrames(1);

        m.fire(rig);
        // Exact equality also catches a kept ear that was skipped or called twice: the UI case
        // must give the single entry "kept click".
        EXPECT_EQ(heard, std::vector<std::string>{std::string("kept ") + m.heard});
        EXPECT_TRUE(log.errors().empty());
    }
}

}  // namespace
}  // namespace rw
