// The frame loop's meaning: hook order, lifecycle, destruction and error containment.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/prefab.h"
#include "support/log_capture.h"
#include "support/world.h"

namespace rw {
namespace {

// Where Recorder and RecordingSystem write. Null means nobody is listening, and Trace then drops
// the entry, so hooks that run outside a test's body do no harm.
std::vector<std::string>* gTrace = nullptr;
void Trace(const std::string& s) { if (gTrace) gTrace->push_back(s); }

// Writes each hook it gets as "tag.Hook". Outside a batch, Awake and OnEnable run inside
// AddComponent, before a test can set the tag, so those entries carry the default "c".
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

// Records the per-frame calls an engine system gets, in the same trace as the components, so that
// their order relative to each other can be checked.
class RecordingSystem : public EngineSystem {
public:
    explicit RecordingSystem(Engine&) {}
    void BeginFrame() override { Trace("sys.BeginFrame"); }
    void FixedStep(float) override { Trace("sys.FixedStep"); }
    void EndFrame() override { Trace("sys.EndFrame"); }
};

class EngineTest : public test::WorldTest {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override {
        // Cleared before the base class tears down. The trace belongs to this fixture and is
        // destroyed before the base class's members, so a hook running late must find null here
        // and not a dead vector.
        gTrace = nullptr;
        WorldTest::TearDown();
    }
    std::vector<std::string> trace;
    test::LogCapture log;
};

TEST_F(EngineTest, FrameRunsItsStepsInTheDocumentedOrder) {
    engine.System<RecordingSystem>();
    std::vector<std::string> phases;
    engine.onPhase = [&](FramePhase p) { phases.push_back(FramePhaseName(p)); };
    engine.CreateObject("a").AddComponent<Recorder>();
    // Drops the Awake and OnEnable entries that AddComponent has just caused. What follows is the
    // frame alone.
    trace.clear();

    engine.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(phases, (std::vector<std::string>{"Input", "Start", "FixedUpdate", "Physics", "Update",
                                                 "Routines", "Invokes", "Tweens", "LateUpdate",
                                                 "Destruction", "SceneLoad", "Render"}));
    // The system's fixed step comes after the components' FixedUpdate, in the Physics phase, so
    // physics sees what FixedUpdate changed in the same step.
    EXPECT_EQ(trace, (std::vector<std::string>{"sys.BeginFrame", "c.Start", "c.FixedUpdate", "sys.FixedStep",
                                                "c.Update", "c.LateUpdate", "sys.EndFrame"}));
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    engine.CreateObject("a").AddComponent<Recorder>();
    engine.RunSeconds(1.0f);
    auto fixed = std::count(trace.begin(), trace.end(), "c.FixedUpdate");
    // One second holds 50 steps of 0.02 s. Frame lengths are no multiple of that, so rounding may
    // move one step across the end.
    EXPECT_NEAR(fixed, 50, 1);

    trace.clear();
    // With game time stopped, no fixed step falls due, but Update still runs in all 30 frames with
    // a delta of 0. Unscaled time goes on: 30 / 60 = 0.5 s.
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
        // The batch holds back waking until it goes out of scope, which is what the inner braces
        // are for. The tags set on the next line are therefore in place when Awake reads them.
        AwakeBatch batch(engine);
        for (const char* name : {"a", "b", "c"}) engine.CreateObject(name).AddComponent<Recorder>().tag = name;
        EXPECT_TRUE(trace.empty()) << "Awake runs when the batch ends, after fields are set";
    }
    engine.RunFrames(1);
    // Three hooks for each of three components. The updates of the same frame come after these
    // nine entries and are left out.
    std::vector<std::string> lifecycle(trace.begin(), trace.begin() + 9);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"a.Awake", "b.Awake", "c.Awake", "a.OnEnable", "b.OnEnable",
                                                    "c.OnEnable", "a.Start", "b.Start", "c.Start"}));
}

// Activation wakes a component within the SetActive call, while Start waits for the next frame.
// Disabling the component before that frame means Start does not come at all.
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

TEST_F(EngineTest, AnObjectMadeEarlierAndActivatedInsideABatchWakesWhenTheBatchEnds) {
    SceneObject& pooled = engine.CreateObject("pooled");
    pooled.SetActive(false);
    // The object is inactive, so adding the component wakes nothing and the tag can be set without
    // a batch.
    pooled.AddComponent<Recorder>().tag = "p";
    {
        AwakeBatch batch(engine);
        engine.CreateObject("fresh").AddComponent<Recorder>().tag = "f";
        pooled.SetActive(true);
        EXPECT_TRUE(trace.empty());
    }
    // The pooled object is older but joined the batch later, so it comes second. Both have had
    // Awake before either gets OnEnable.
    EXPECT_EQ(trace, (std::vector<std::string>{"f.Awake", "p.Awake", "f.OnEnable", "p.OnEnable"}));
}

// Destroy called from a hook only marks its target. The object stays usable until the Destruction
// step, late in the same frame, and then goes together with its children, after which refs to it
// test false.
TEST_F(EngineTest, DestroyInsideAFrameWaitsForTheDestructionStepAndEmptiesRefs) {
    struct Killer : Component {
        Ref<SceneObject> victim;
        bool sawVictim = false;
        void Update() override {
            // From the second frame on the ref would be empty, so it is tested before it is
            // dereferenced.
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
    // Only the killer is left, because the victim took its child along.
    EXPECT_EQ(engine.objectCount(), 1u);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "child.OnDestroy"), trace.end());
}

// DestroyImmediate works in the middle of the engine's walk over the components. Each object
// destroys itself in the hook its name selects, and the call is the hook's last act, so nothing
// touches the component afterwards.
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
    // One update in each of the three frames: removing neighbours in three different phases
    // neither skipped the survivor nor ran it twice.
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
        // The even ones, 0, 2 and 4, are marked, which leaves gaps between the survivors 1, 3 and
        // 5.
        if (i % 2 == 0) d.targets.emplace_back(&r.sceneObject());
    }
    engine.RunFrames(1);
    // The first frame does the destroying. Counting starts afresh so that exactly one update for
    // each of the three survivors is expected.
    trace.clear();
    engine.RunFrames(1);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& s) { return s.ends_with(".Update"); }), 3);
}

// An exception is caught around the single hook, so other objects still finish the frame. The
// thrower is not switched off either: two frames give two errors.
TEST_F(EngineTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("Story index out of range."); }
    };
    engine.CreateObject("bad").AddComponent<Thrower>();
    engine.CreateObject("good").AddComponent<Recorder>();
    engine.RunFrames(2);
    auto errors = log.errors();

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Story index out of range."), std::string::npos);
    // The message names the object, so a log line can be traced to its source.
    EXPECT_NE(errors[0].find("\"bad\""), std::string::npos) << errors[0];
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.LateUpdate"), 2);
}

TEST_F(EngineTest, RefsSeeInterfacesAndGoEmptyWithTheirObject) {
    // Not derived from Component, so GetComponent has to find the object by its interface, and the
    // Ref has to follow the component's life through a type that knows nothing of the engine.
    struct IEat { virtual ~IEat() = default; virtual int Eat() = 0; };
    struct Eater : Component, IEat { int Eat() override { return 7; } };
    SceneObject& o = engine.CreateObject("player");
    o.AddComponent<Eater>();
    Ref<IEat> eater(o.GetComponent<IEat>());
    ASSERT_TRUE(eater);
    EXPECT_EQ(eater->Eat(), 7);
    engine.Destroy(o);
    // Outside a frame there is no destruction step to wait for, so the queue is emptied by hand.
    engine.FlushDestroyed();
    EXPECT_FALSE(eater);

    // A fresh object in the freed slot is not the old one.
    SceneObject& other = engine.CreateObject("other");
    // The same kind of component as before. A ref that remembered only the slot would come back to
    // life here.
    other.AddComponent<Eater>();
    EXPECT_FALSE(eater);
}

TEST_F(EngineTest, ReparentingKeepsWorldPoseWhenAsked) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& child = engine.CreateObject("child");
    child.transform().SetPosition({12, 4, 0});

    // Keeping the world pose means working out a new local one: ((12 - 10) / 2, 4 / 2, 0) = (1, 2,
    // 0), with the parent's offset removed and its scale divided out.
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(12, 4, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(child.transform().localPosition(), glm::vec3(1, 2, 0)), 0, 1e-4f);

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // Without keeping the world pose, the local (1, 2, 0) is carried over and becomes the world
    // position. The child was inactive only through its parent, so leaving it makes the child
    // active again.
    child.transform().SetParent(nullptr, false);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(1, 2, 0)), 0, 1e-4f);
}

TEST_F(EngineTest, TemplateSetsItsFieldsBeforeAwakeAndPlacesTheCopy) {
    struct Food : Component {
        int calories = 0;
        // Starts at -1 so that an Awake that never ran differs from one that ran too early and saw
        // 0.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = calories; }
    };
    // The builder sets calories after AddComponent, as a plain object would have it too late.
    // Instantiate holds Awake back until the builder has returned, so Awake sees 20.
    Prefab burger("Hamburger", [&](Transform* parent) -> SceneObject& {
        SceneObject& o = engine.CreateObject("Hamburger", parent);
        o.AddComponent<Food>().calories = 20;
        return o;
    });
    SceneObject& copy = burger.Instantiate(glm::vec3(0, 0, 30), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.GetComponent<Food>()->seenInAwake, 20);
    EXPECT_FLOAT_EQ(copy.transform().position().z, 30);
    // An empty prefab has no builder to call and says so with an exception.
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
// Asks for the other system from within BeginFrame, while the engine is going through its systems,
// so the list grows during the walk. Asking again in later frames returns the same system, or its
// count could not reach 3.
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

namespace rw {
namespace {

// Lifecycle of one component as its hooks saw it; any out-of-order hook is recorded as a fault.
struct Life {
    bool awake = false, enabled = false, dead = false;
    std::vector<std::string> faults;
};
// Saw uses this without a null test, so it has to be set before any Watched component can wake and
// stay set until the engine is gone.
std::map<std::string, Life>* gLives = nullptr;

// Checks one hook against the state its component is in and then moves that state on. The legal
// course is Awake, then OnEnable and OnDisable in turn, then OnDestroy once while disabled. Faults
// are collected and not asserted here, so one run can show them all.
void Saw(const std::string& tag, const std::string& hook) {
    // The first hook for a tag creates its entry, so a component that never woke has none.
    Life& l = (*gLives)[tag];
    auto fault = [&](const char* why) { l.faults.push_back(hook + ": " + why); };
    if (l.dead) return fault("after OnDestroy");
    if (hook == "Awake") {
        if (l.awake) fault("twice");
        l.awake = true;
    } else if (hook == "OnEnable") {
        if (!l.awake || l.enabled) fault("not awake or already enabled");
        l.enabled = true;
    } else if (hook == "OnDisable") {
        if (!l.enabled) fault("not enabled");
        l.enabled = false;
    } else if (hook == "OnDestroy") {
        // OnDisable has to come before OnDestroy, and a component that never woke must not get
        // OnDestroy at all.
        if (!l.awake || l.enabled) fault("not awake or still enabled");
        l.dead = true;
    } else if (!l.enabled) {
        // Start, Update and LateUpdate all end up here, and they may run only while the component
        // is enabled.
        fault("while disabled");
    }
}

// Reports its hooks to Saw under its tag. Tags must be unique within a run, because they are the
// key of the record.
class Watched : public Component {
public:
    std::string tag;
    void Awake() override { Saw(tag, "Awake"); }
    void OnEnable() override { Saw(tag, "OnEnable"); }
    void OnDisable() override { Saw(tag, "OnDisable"); }
    void Start() override { Saw(tag, "Start"); }
    void Update() override { Saw(tag, "Update"); }
    void LateUpdate() override { Saw(tag, "LateUpdate"); }
    void OnDestroy() override { Saw(tag, "OnDestroy"); }
};

enum class Hook { Awake, OnEnable, OnDisable };
enum class Act { KillOwn, KillParent, KillSibling, DropOwnComponent, DropSiblingComponent, FlipOwnActive };

// Scene: parent "p" with children A (the actor "a", then "a2") and B ("b").
class Actor : public Watched {
public:
    // The hook in which to act and the act itself are set by the test before the component wakes.
    Hook hook = Hook::Awake;
    Act act = Act::KillOwn;
    SceneObject* parent = nullptr;
    // A ref and not a pointer, because the sibling may already be gone when the act runs. It is
    // tested before use.
    Ref<SceneObject> sibling;
    bool done = false;
    // The hook is recorded before Fire runs, because the act may destroy this very component and
    // cause further hooks that Saw must judge in the right order.
    void Awake() override { Watched::Awake(); Fire(Hook::Awake); }
    void OnEnable() override { Watched::OnEnable(); Fire(Hook::OnEnable); }
    void OnDisable() override { Watched::OnDisable(); Fire(Hook::OnDisable); }

private:
    void Fire(Hook now) {
        if (now != hook || done) return;
        // Set before the act for two reasons: the act can lead back into the same hook, as when
        // destroying the object from OnDisable, and this component may no longer exist once it
        // returns.
        done = true;
        Engine& e = Engine::Current();
        switch (act) {
            case Act::KillOwn: e.DestroyImmediate(sceneObject()); break;
            case Act::KillParent: e.DestroyImmediate(*parent); break;
            case Act::KillSibling: if (sibling) e.DestroyImmediate(*sibling); break;
            case Act::DropOwnComponent: e.Destroy(*this); break;
            case Act::DropSiblingComponent: if (sibling) e.Destroy(*sibling->GetComponent<Watched>()); break;
            case Act::FlipOwnActive: sceneObject().SetActive(!sceneObject().activeSelf()); break;
        }
    }
};

// Runs six acts in each of eight scenarios, 48 engines in all. Each run builds the small scene,
// pulls one trigger so that the chosen hook fires inside the engine's own walk, and then compares
// who is left and whether each component's hooks came in a legal order.
TEST(EngineLifecycle, HooksMayDestroyOrToggleTheirOwnTreeWhileTheEngineWalksIt) {
    enum class Trigger { ActivateParent, EndBatch, DeactivateParent, DeactivateOwn, KillParentNow, DropActor };
    // The survivors are the tags expected to be left when the trigger itself removes nothing.
    // Destroying the actor's object also takes a2, while dropping only the component leaves it.
    struct ActCase { Act act; const char* name; std::set<std::string> survivors; };
    const ActCase acts[] = {
        {Act::KillOwn, "destroy own object at once", {"p", "b"}},
        {Act::KillParent, "destroy parent at once", {}},
        {Act::KillSibling, "destroy sibling object at once", {"p", "a", "a2"}},
        {Act::DropOwnComponent, "destroy own component", {"p", "a2", "b"}},
        {Act::DropSiblingComponent, "destroy sibling's component", {"p", "a", "a2"}},
        {Act::FlipOwnActive, "toggle own object", {"p", "a", "a2", "b"}},
    };
    struct Scenario { Hook hook; Trigger trigger; const char* name; };
    const Scenario scenarios[] = {
        {Hook::Awake, Trigger::ActivateParent, "Awake, parent activated"},
        {Hook::Awake, Trigger::EndBatch, "Awake, batch ends"},
        {Hook::OnEnable, Trigger::ActivateParent, "OnEnable, parent activated"},
        {Hook::OnEnable, Trigger::EndBatch, "OnEnable, batch ends"},
        {Hook::OnDisable, Trigger::DeactivateParent, "OnDisable, parent deactivated"},
        {Hook::OnDisable, Trigger::DeactivateOwn, "OnDisable, own object deactivated"},
        {Hook::OnDisable, Trigger::KillParentNow, "OnDisable, parent destroyed at once"},
        {Hook::OnDisable, Trigger::DropActor, "OnDisable, component destroyed"},
    };

    for (const Scenario& s : scenarios) {
        for (const ActCase& a : acts) {
            SCOPED_TRACE(std::string(s.name) + " / " + a.name);
            // Declared outside the engine's block, because the engine's destructor still calls
            // hooks that write here and the final checks come after it.
            std::map<std::string, Life> lives;
            gLives = &lives;
            {
                Engine engine;
                SceneObject* p = nullptr;
                Actor* actor = nullptr;
                auto build = [&] {
                    p = &engine.CreateObject("P");
                    p->AddComponent<Watched>().tag = "p";
                    SceneObject& objA = engine.CreateObject("A", &p->transform());
                    SceneObject& objB = engine.CreateObject("B", &p->transform());
                    actor = &objA.AddComponent<Actor>();
                    actor->tag = "a";
                    actor->hook = s.hook;
                    actor->act = a.act;
                    actor->parent = p;
                    actor->sibling = &objB;
                    // Added after the actor on the same object, so it is still waiting for its
                    // turn in the walk when the actor acts.
                    objA.AddComponent<Watched>().tag = "a2";
                    objB.AddComponent<Watched>().tag = "b";
                };
                {
                    AwakeBatch batch(engine);  // fields set before Awake; its end is one of the triggers
                    build();
                    // Deactivated while the batch is still open, so nothing wakes at its end and
                    // the first Awake comes with the trigger.
                    if (s.trigger == Trigger::ActivateParent) p->SetActive(false);
                }
                // In the runs already awake, this lets Start and the updates happen before the
                // trigger, so that OnDisable hits components in full use.
                engine.RunFrames(1);

                // The pointers p and actor are still good where they are used: in those scenarios
                // the actor's hook has not fired yet. When the end of the batch was the trigger,
                // the act is already done and either may be gone, so that case touches neither.
                switch (s.trigger) {
                    case Trigger::ActivateParent: p->SetActive(true); break;
                    case Trigger::EndBatch: break;
                    case Trigger::DeactivateParent: p->SetActive(false); break;
                    case Trigger::DeactivateOwn: actor->sceneObject().SetActive(false); break;
                    case Trigger::KillParentNow: engine.DestroyImmediate(*p); break;
                    case Trigger::DropActor: engine.Destroy(*actor); break;
                }
                // Carries out destruction that was only queued and gives the survivors a chance to
                // get a wrong update, which Saw would record.
                engine.RunFrames(2);

                std::set<std::string> expected = a.survivors;
                // These two triggers remove something themselves, whatever the act: the whole tree
                // or the actor's component. Erasing a tag that is not in the set changes nothing.
                if (s.trigger == Trigger::KillParentNow) expected.clear();
                if (s.trigger == Trigger::DropActor) expected.erase("a");
                std::set<std::string> alive;
                for (auto& o : engine.objects()) {
                    for (auto& c : o->components()) {
                        auto* w = dynamic_cast<Watched*>(c.get());
                        if (!w) continue;
                        alive.insert(w->tag);
                        // Compares the state told by the hooks with the engine's own answer, which
                        // catches an OnEnable or OnDisable that was left out.
                        EXPECT_EQ(lives[w->tag].enabled, w->isActiveAndEnabled()) << w->tag;
                    }
                }
                EXPECT_EQ(alive, expected);
            }
            // The engine has been destroyed by now, so survivors have had their last hooks too.
            // Whatever woke must have got OnDestroy, be it from an act, the trigger or the
            // engine's end.
            for (auto& [tag, life] : lives) {
                EXPECT_TRUE(life.faults.empty()) << tag << ": " << life.faults.front();
                EXPECT_TRUE(!life.awake || life.dead) << tag << " woke but never got OnDestroy";
            }
            // The record goes out of scope with this pass, so the pointer must not outlast it.
            gLives = nullptr;
        }
    }
}

}  // namespace
}  // namespace rw
