// Singletons: the first instance wins, duplicates vanish with their object, persistence.
#include <gtest/gtest.h>

#include <any>

#include "core/singleton.h"
#include "platform/engine/engine.h"
#include "support/world.h"

namespace {

// Counted globally because a duplicate is gone before a test could ask it whether its CustomAwake
// ran.
int gPersistentAwakes = 0;
int gSceneAwakes = 0;

class PersistentThing : public Utils::Singleton<PersistentThing> {
public:
    void CustomAwake() override { ++gPersistentAwakes; }
};

class PerSceneThing : public Utils::Singleton<PerSceneThing> {
public:
    void CustomAwake() override { ++gSceneAwakes; }
};

// Does nothing itself; it shares the duplicate's object to show that the whole object goes.
class Passenger : public rw::Component {};

// The second singleton base, from another namespace, with the type passed to itself in the same
// way.
class VelkThing : public Velk::Utils::Singleton<VelkThing> {};

class SingletonTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        gPersistentAwakes = gSceneAwakes = 0;
        // Boot: the persistent one and a per-scene one. Level: a copy of each.
        boot = engine.scenes().Register({"Boot", nullptr, [](rw::Scene&, std::any&) {
            auto& p = rw::SceneObject::Create("Persistent");
            p.AddComponent<PersistentThing>().dontDestroyOverload = true;
            rw::SceneObject::Create("Scene").AddComponent<PerSceneThing>();
        }});
        level = engine.scenes().Register({"Level", nullptr, [](rw::Scene&, std::any&) {
            auto& copy = rw::SceneObject::Create("PersistentCopy");
            copy.AddComponent<Passenger>();
            copy.AddComponent<PersistentThing>().dontDestroyOverload = true;
            rw::SceneObject::Create("Scene").AddComponent<PerSceneThing>();
        }});
    }
    // The numbers Register returned, used to load the scenes.
    int boot = 0, level = 0;
};

// The first instance stays the singleton, and the copy is removed without its CustomAwake, so the
// count stays at 1.
TEST_F(SingletonTest, APersistentDuplicateInALaterSceneDiesWithItsObjectWithoutCustomAwake) {
    engine.scenes().LoadScene(boot);
    PersistentThing* first = PersistentThing::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gPersistentAwakes, 1);

    engine.scenes().LoadScene(level);
    // Gives the removal of the duplicate a frame to complete before the objects are searched.
    engine.RunFrames(1);
    EXPECT_EQ(PersistentThing::Instance(), first);
    EXPECT_EQ(first->sceneObject().name(), "Persistent");
    EXPECT_EQ(gPersistentAwakes, 1);
    for (auto& o : engine.objects()) EXPECT_NE(o->name(), "PersistentCopy");  // with its other components
}

// Without dontDestroyOverload the Boot instance goes with its scene, so the Level one is no
// duplicate: it becomes the instance and its CustomAwake runs, giving a count of 2.
TEST_F(SingletonTest, APerSceneSingletonIsReplacedByTheNextScenesInstance) {
    engine.scenes().LoadScene(boot);
    PerSceneThing* bootOne = PerSceneThing::Instance();
    ASSERT_NE(bootOne, nullptr);
    engine.scenes().LoadScene(level);
    PerSceneThing* levelOne = PerSceneThing::Instance();
    ASSERT_NE(levelOne, nullptr);
    EXPECT_EQ(levelOne->sceneObject().scene()->name(), "Level");
    EXPECT_EQ(gSceneAwakes, 2);

    engine.DestroyImmediate(levelOne->sceneObject());
    // Once the instance is destroyed the accessor gives null, not a stale pointer or a new object.
    EXPECT_EQ(PerSceneThing::Instance(), nullptr);
}

TEST_F(SingletonTest, TheAdvertPackagesBaseBehavesTheSame) {
    auto& a = engine.CreateObject("A").AddComponent<VelkThing>();
    auto& b = engine.CreateObject("B");
    b.AddComponent<VelkThing>();
    engine.RunFrames(1);
    EXPECT_EQ(VelkThing::Instance(), &a);
    // Only A is left, so B was removed whole and not just its component.
    EXPECT_EQ(engine.objectCount(), 1u);
}

}  // namespace
