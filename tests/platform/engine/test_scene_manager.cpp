// Single-mode loading, survivors, the loaded notification and asynchronous activation.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/world.h"

namespace rw {
namespace {

// Records its Awake and Start under the object's name. The log pointer is set only after
// AddComponent has returned, so Awake can be recorded because it runs later, once the scene has
// been built.
struct Marker : Component {
    std::vector<std::string>* log = nullptr;
    void Awake() override { if (log) log->push_back(sceneObject().name() + ".Awake"); }
    void Start() override { if (log) log->push_back(sceneObject().name() + ".Start"); }
};

class SceneManagerTest : public test::WorldTest {
protected:
    // The order of registration gives the indexes: Boot is 0, MapLevel1 is 1 and MapLevel2 is 2.
    // None has a prepare step, and each build makes two marked objects, a and b.
    void SetUp() override {
        for (const char* name : {"Boot", "MapLevel1", "MapLevel2"}) {
            std::string scene = name;
            // The name is captured by value because the builder runs long after this loop has
            // ended.
            engine.scenes().Register({scene, nullptr, [this, scene](Scene&, std::any&) {
                for (const char* part : {"a", "b"}) {
                    engine.CreateObject(scene + "/" + part).AddComponent<Marker>().log = &log;
                }
            }});
        }
    }
    bool Exists(const std::string& name) {
        for (auto& o : engine.objects()) if (o->name() == name) return true;
        return false;
    }
    std::vector<std::string> log;
};

TEST_F(SceneManagerTest, SingleLoadReplacesTheSceneAndKeepsSurvivors) {
    engine.scenes().LoadScene("Boot");
    SceneObject& keeper = engine.CreateObject("keeper");
    engine.CreateObject("keeper child", &keeper.transform());
    // Only the parent is marked; its child has to survive along with it.
    engine.DontDestroyOnLoad(keeper);
    std::vector<std::string> loaded;
    // Connected after Boot was loaded, so only the next load is recorded. It is declared after the
    // vector and therefore disconnects before the vector goes.
    ScopedConnection listening =
        engine.scenes().sceneLoaded.ConnectScoped([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });

    // By index: the second scene registered, MapLevel1.
    engine.scenes().LoadScene(1);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "MapLevel1");
    EXPECT_FALSE(Exists("Boot/a"));
    EXPECT_TRUE(Exists("MapLevel1/a"));
    EXPECT_TRUE(Exists("keeper"));
    EXPECT_TRUE(Exists("keeper child"));
    EXPECT_EQ(loaded, std::vector<std::string>{"MapLevel1"});
}

TEST_F(SceneManagerTest, EveryAwakeOfASceneRunsBeforeAnyStart) {
    engine.scenes().LoadScene("MapLevel2");
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"MapLevel2/a.Awake", "MapLevel2/b.Awake", "MapLevel2/a.Start",
                                              "MapLevel2/b.Start"}));
}

TEST_F(SceneManagerTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
    struct Loader : Component {
        bool sawOldScene = false;
        void Update() override {
            SceneManager& scenes = Engine::Current().scenes();
            // The loader survives the load, so without this check it would ask for MapLevel2 again
            // in every later frame.
            if (scenes.GetActiveScene()->name() != "Boot") return;
            scenes.LoadScene("MapLevel2");
            // Read right after the request: inside a frame the old scene is still the active one.
            sawOldScene = scenes.GetActiveScene()->name() == "Boot";
        }
    };
    engine.scenes().LoadScene("Boot");
    auto& loader = engine.CreateObject("loader").AddComponent<Loader>();
    // The loader must outlive Boot, or its result could not be read after the frame.
    engine.DontDestroyOnLoad(loader.sceneObject());
    engine.RunFrames(1);
    EXPECT_TRUE(loader.sawOldScene);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "MapLevel2");
}

TEST_F(SceneManagerTest, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    // Atomic because the prepare step writes it from another thread.
    std::atomic<bool> preparedOffMain{false};
    const auto mainThread = std::this_thread::get_id();
    engine.scenes().Register({"Heavy",
                              [&] { preparedOffMain = std::this_thread::get_id() != mainThread; return std::any(42); },
                              [&](Scene&, std::any& data) {
                                  // The value made by the prepare step arrives here. The cast
                                  // needs exactly the stored type, int, and throws for any other.
                                  engine.CreateObject("heavy " + std::to_string(std::any_cast<int>(data)));
                              }});
    engine.scenes().LoadScene("Boot");
    auto op = engine.scenes().LoadSceneAsync("Heavy");
    // Set before the first frame runs, so the load has had no chance to activate.
    op->allowSceneActivation = false;
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Boot");

    op->allowSceneActivation = true;
    // One frame is enough to activate once it is allowed, and progress goes from 0.9 to 1.
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(Exists("heavy 42"));
    EXPECT_TRUE(preparedOffMain);
}

TEST_F(SceneManagerTest, ObjectsMadeWhileASceneClosesGoWithIt) {
    // Makes new objects while its scene is being torn down. Generation 0 spawns 1 and 1 spawns 2,
    // where the chain stops, so the teardown has to go on until nothing new appears but can still
    // end.
    struct Spawner : Component {
        int generation = 0;
        void OnDisable() override { SceneObject::Create("made in OnDisable"); }
        void OnDestroy() override {
            if (generation < 2) SceneObject::Create("made in OnDestroy").AddComponent<Spawner>().generation = generation + 1;
        }
    };
    engine.scenes().Register({"Spawning", nullptr, [](Scene&, std::any&) {
        SceneObject::Create("spawner").AddComponent<Spawner>();
    }});
    engine.scenes().LoadScene("Spawning");
    engine.scenes().LoadScene("Boot");
    // The second round shows that the first left nothing behind that would disturb a later load.
    engine.scenes().LoadScene("Spawning");
    engine.scenes().LoadScene("Boot");
    EXPECT_FALSE(Exists("made in OnDisable"));
    EXPECT_FALSE(Exists("made in OnDestroy"));
    // The total also catches leftovers under any other name.
    EXPECT_EQ(engine.objectCount(), 2u);  // Boot/a, Boot/b
    for (auto& o : engine.objects()) EXPECT_EQ(o->scene(), engine.scenes().GetActiveScene());
}

TEST_F(SceneManagerTest, ALoadAskedForWhileASceneActivatesFollowsIt) {
    // Outside a frame: from the build, an Awake and a loaded callback of the scene.
    struct AwakeLoader : Component {
        bool finished = false;
        void Awake() override {
            // Replaces the request for Boot made by the build, so Boot never shows up among the
            // loaded scenes.
            Engine::Current().scenes().LoadScene("MapLevel1");
            finished = true;  // still alive: its scene has not gone yet
        }
    };
    std::vector<std::string> built;
    engine.scenes().Register({"Forward", nullptr, [&](Scene& scene, std::any&) {
        engine.scenes().LoadScene("Boot");
        engine.CreateObject("forward").AddComponent<AwakeLoader>();
        // Reads the scene after a load was requested; it has to be alive still.
        built.push_back(scene.name());
    }});
    std::vector<std::string> loaded;
    ScopedConnection listening = engine.scenes().sceneLoaded.ConnectScoped([&](Scene& scene, LoadSceneMode) {
        loaded.push_back(scene.name());
        // MapLevel2 must wait until this callback has returned, because the next line uses the
        // scene again. That is why each name is expected twice in a row.
        if (scene.name() == "MapLevel1") engine.scenes().LoadScene("MapLevel2");
        loaded.push_back(scene.name());
    });
    engine.scenes().LoadScene("Forward");
    EXPECT_EQ(built, std::vector<std::string>{"Forward"});
    EXPECT_EQ(loaded, (std::vector<std::string>{"Forward", "Forward", "MapLevel1", "MapLevel1", "MapLevel2",
                                                "MapLevel2"}));
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "MapLevel2");
    EXPECT_TRUE(Exists("MapLevel2/a"));
    EXPECT_FALSE(Exists("forward"));
    EXPECT_FALSE(Exists("MapLevel1/a"));
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorAndChangesNothing) {
    engine.scenes().LoadScene("Boot");
    // The count may already be above zero, so the test compares against its value before the call.
    int errors = Log::ErrorCount();
    engine.scenes().LoadScene("MapLevel99");
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Boot");
    EXPECT_TRUE(Exists("Boot/a"));
}

}  // namespace
}  // namespace rw
