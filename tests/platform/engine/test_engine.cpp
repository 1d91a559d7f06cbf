// The frame loop's meaning: hook order, lifecycle, destruction and error containment.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/prefab.h"

namespace rw {
namespace {

std::vector<std::string>* gTrace = nullptr;
void Trace(const std::string& s) { if (gTrace) gTrace->push_back(s); }

class Recorder : public Component {
public:
    std::string tag = "c";
    void Awake() override { Trace(tag + ".Awake"); }
    void OnEnable() override { Trace(tag + ".OnEnable"); }
    void Start() override { Trace(tag + ".Start"); }
    void FixedUpdate() override { Trace(tag + ".FixedUpdate"); }
    void Update() override { Trace(tag + ".Update"); }
    void LateUpdate() override { Trace(tag + ".LateUpdate"); }
    void OnDisable() override { Trace(tag + ".OnDisable"); }
    void OnDestroy() override { Trace(tag + ".OnDestroy"); }
};

class RecordingSystem : public EngineSystem {
public:
    explicit RecordingSystem(Engine&) {}
    void BeginFrame() override { Trace("sys.BeginFrame"); }
    void FixedStep(float) override { Trace("sys.FixedStep"); }
    void EndFrame() override { Trace("sys.EndFrame"); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
    Engine engine;
};

TEST_F(EngineTest, FrameRunsItsStepsInTheDocumentedOrder) {
    engine.System<RecordingSystem>();
    std::vector<std::string> phases;
    engine.onPhase = [&](FramePhase p) { phases.push_back(FramePhaseName(p)); };
    engine.CreateObject("a").AddComponent<Recorder>();
    trace.clear();

    engine.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(phases, (std::vector<std::string>{"Input", "Start", "FixedUpdate", "Physics", "Update",
                                                 "Routines", "Invokes", "Tweens", "LateUpdate",
                                                 "Destruction", "SceneLoad", "Render"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"sys.BeginFrame", "c.Start", "c.FixedUpdate", "sys.FixedStep",
                                                "c.Update", "c.LateUpdate", "sys.EndFrame"}));
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    engine.CreateObject("a").AddComponent<Recorder>();
    engine.RunSeconds(1.0f);
    auto fixed = std::count(trace.begin(), trace.end(), "c.FixedUpdate");
    EXPECT_NEAR(fixed, 50, 1);

    trace.clear();
    engine.time().timeScale = 0;
    const float before = engine.time().unscaledTime;
    engine.RunFrames(30);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.FixedUpdate"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.Update"), 30);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0);
    EXPECT_NEAR(engine.time().unscaledTime - before, 0.5f, 1e-4f);
}

TEST_F(EngineTest, EveryAwakeOfABatchRunsBeforeAnyOnEnableAndStart) {
    {
        AwakeBatch batch(engine);
        for (const char* name : {"a", "b", "c"}) engine.CreateObject(name).AddComponent<Recorder>().tag = name;
        EXPECT_TRUE(trace.empty()) << "Awake runs when the batch ends, after fields are set";
    }
    engine.RunFrames(1);
    std::vector<std::string> lifecycle(trace.begin(), trace.begin() + 9);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"a.Awake", "b.Awake", "c.Awake", "a.OnEnable", "b.OnEnable",
                                                    "c.OnEnable", "a.Start", "b.Start", "c.Start"}));
}

TEST_F(EngineTest, InactiveObjectWakesOnActivationAndDisabledComponentSkipsUpdates) {
    SceneObject& o = engine.CreateObject("a");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    engine.RunFrames(1);
    EXPECT_TRUE(trace.empty());

    o.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    trace.clear();
    r.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"})) << "a disabled component neither starts nor updates";
}

TEST_F(EngineTest, DestroyInsideAFrameWaitsForTheDestructionStepAndEmptiesRefs) {
    struct Killer : Component {
        Ref<SceneObject> victim;
        bool sawVictim = false;
        void Update() override {
            if (!victim) return;
            Engine::Current().Destroy(*victim);
            sawVictim = static_cast<bool>(victim);  // still there until the frame's destruction step
        }
    };
    SceneObject& victim = engine.CreateObject("victim");
    engine.CreateObject("child", &victim.transform()).AddComponent<Recorder>().tag = "child";
    auto& killer = engine.CreateObject("killer").AddComponent<Killer>();
    killer.victim = &victim;
    Ref<SceneObject> handle(&victim);
    engine.RunFrames(1);

    EXPECT_TRUE(killer.sawVictim);
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.objectCount(), 1u);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "child.OnDestroy"), trace.end());
}

TEST_F(EngineTest, AHookMayDestroyItsOwnObjectAtOnce) {
    struct SelfDestroyer : Component {
        void FixedUpdate() override { if (sceneObject().name() == "fixed") Engine::Current().DestroyImmediate(sceneObject()); }
        void Update() override { if (sceneObject().name() == "update") Engine::Current().DestroyImmediate(sceneObject()); }
        void LateUpdate() override { if (sceneObject().name() == "late") Engine::Current().DestroyImmediate(sceneObject()); }
    };
    for (const char* name : {"fixed", "update", "late"}) engine.CreateObject(name).AddComponent<SelfDestroyer>();
    engine.CreateObject("survivor").AddComponent<Recorder>().tag = "survivor";
    engine.RunFrames(3);
    EXPECT_EQ(engine.objectCount(), 1u);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "survivor.Update"), 3);
}

TEST_F(EngineTest, DestroyingOthersDuringTheWalkNeverSkipsOrRepeatsSurvivors) {
    struct Destroyer : Component {
        std::vector<Ref<SceneObject>> targets;
        void Update() override {
            for (auto& t : targets) if (t) Engine::Current().Destroy(*t);
            targets.clear();
        }
    };
    auto& d = engine.CreateObject("d").AddComponent<Destroyer>();
    for (int i = 0; i < 6; ++i) {
        auto& r = engine.CreateObject("o").AddComponent<Recorder>();
        r.tag = "o" + std::to_string(i);
        if (i % 2 == 0) d.targets.emplace_back(&r.sceneObject());
    }
    engine.RunFrames(1);
    trace.clear();
    engine.RunFrames(1);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& s) { return s.ends_with(".Update"); }), 3);
}

TEST_F(EngineTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("Story index out of range."); }
    };
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    engine.CreateObject("bad").AddComponent<Thrower>();
    engine.CreateObject("good").AddComponent<Recorder>();
    engine.RunFrames(2);
    Log::RemoveSink(sink);

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Story index out of range."), std::string::npos);
    EXPECT_NE(errors[0].find("\"bad\""), std::string::npos) << errors[0];
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.LateUpdate"), 2);
}

TEST_F(EngineTest, RefsSeeInterfacesAndGoEmptyWithTheirObject) {
    struct IEat { virtual ~IEat() = default; virtual int Eat() = 0; };
    struct Eater : Component, IEat { int Eat() override { return 7; } };
    SceneObject& o = engine.CreateObject("player");
    o.AddComponent<Eater>();
    Ref<IEat> eater(o.GetComponent<IEat>());
    ASSERT_TRUE(eater);
    EXPECT_EQ(eater->Eat(), 7);
    engine.Destroy(o);
    engine.FlushDestroyed();
    EXPECT_FALSE(eater);

    // A fresh object in the freed slot is not the old one.
    SceneObject& other = engine.CreateObject("other");
    other.AddComponent<Eater>();
    EXPECT_FALSE(eater);
}

TEST_F(EngineTest, ReparentingKeepsWorldPoseWhenAsked) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& child = engine.CreateObject("child");
    child.transform().SetPosition({12, 4, 0});

    child.transform().SetParent(&parent.transform(), true);
    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(12, 4, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(child.transform().localPosition(), glm::vec3(1, 2, 0)), 0, 1e-4f);

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    child.transform().SetParent(nullptr, false);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(1, 2, 0)), 0, 1e-4f);
}

TEST_F(EngineTest, TemplateSetsItsFieldsBeforeAwakeAndPlacesTheCopy) {
    struct Food : Component {
        int calories = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = calories; }
    };
    Prefab burger("Hamburger", [&](Transform* parent) -> SceneObject& {
        SceneObject& o = engine.CreateObject("Hamburger", parent);
        o.AddComponent<Food>().calories = 20;
        return o;
    });
    SceneObject& copy = burger.Instantiate(glm::vec3(0, 0, 30), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.GetComponent<Food>()->seenInAwake, 20);
    EXPECT_FLOAT_EQ(copy.transform().position().z, 30);
    EXPECT_THROW(Prefab().Instantiate(), std::invalid_argument);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

struct LateSystem : EngineSystem {
    explicit LateSystem(Engine&) {}
    int frames = 0;
    void BeginFrame() override { ++frames; }
};
struct SpawningSystem : EngineSystem {
    explicit SpawningSystem(Engine& e) : engine(e) {}
    Engine& engine;
    void BeginFrame() override { engine.System<LateSystem>(); }
};

TEST(EngineSystems, ASystemCreatedDuringTheWalkJoinsSafely) {
    Engine engine;
    engine.System<SpawningSystem>();
    engine.RunFrames(3);
    EXPECT_EQ(engine.FindSystem<LateSystem>()->frames, 3) << "joins the frame in which it was created";
}

}  // namespace
}  // namespace rw
