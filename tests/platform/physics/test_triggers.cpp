// Trigger events: which pairs count, when Enter/Stay/Exit come, and what a handler may do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "support/world.h"

namespace rw {
namespace {

// Moves the engine one fixed step at a time and checks which trigger events each side of a pair
// hears. Box builds unit colliders with an optional Rigidbody, and Record adds a Recorder, which
// logs its callbacks as text in the order they come. A test changes the scene between steps and
// reads the logs after the next one, so the Recorder has to be in place before the step whose
// events matter. Through onEnter a test can also change the scene in the middle of delivery.
class Recorder : public Component {
public:
    std::vector<std::string> events;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        events.push_back("Enter " + other.name());
        // The event is logged before the hook runs, so the Enter is on record even when the hook
        // deactivates this object or destroys the other.
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { events.push_back("Stay " + other.name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("Exit " + other.name()); }
};

class TriggerTest : public test::WorldTest {
protected:
    // One step per call: the frame time equals the fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Step(0.02f);
    }
    // The boxes are unit cubes, so two of them overlap along an axis while their centres are less
    // than 1 apart. Gravity is off, so a body stays where the test puts it. The kinematic argument
    // matters only when body is true.
    SceneObject& Box(const std::string& name, vec3 position, bool trigger, bool body = false, bool kinematic = true) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetIsTrigger(trigger);
        if (body) {
            auto& rb = o.AddComponent<Rigidbody>();
            rb.isKinematic = kinematic;
            rb.useGravity = false;
        }
        return o;
    }
    Recorder& Record(SceneObject& o) { return o.AddComponent<Recorder>(); }
};

TEST_F(TriggerTest, EnterStayExitFollowTheOverlapStepByStep) {
    SceneObject& pickup = Box("pickup", {0, 0, 5}, true);
    SceneObject& runner = Box("runner", {0, 0, 0}, false, true);
    Recorder& seen = Record(pickup);
    Recorder& felt = Record(runner);

    Step();
    EXPECT_TRUE(seen.events.empty());
    // The centres are now 0.5 apart. Both sides hear the Enter, although only the pickup is a
    // trigger.
    runner.transform().SetPosition({0, 0, 4.5f});  // overlaps
    Step();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"Enter runner"}));
    EXPECT_EQ(felt.events, (std::vector<std::string>{"Enter pickup"}));
    Step(2);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"Enter runner", "Stay runner", "Stay runner"}));
    // At 2 apart the boxes no longer touch, and the next step sends an Exit in place of a Stay.
    runner.transform().SetPosition({0, 0, 7});  // past it
    Step();
    EXPECT_EQ(seen.events.back(), "Exit runner");
    EXPECT_EQ(felt.events.back(), "Exit pickup");
    Step(3);
    // Enter, two Stays and Exit make four; steps after the Exit add nothing.
    EXPECT_EQ(seen.events.size(), 4u);
}

TEST_F(TriggerTest, APairCountsOnlyWithATriggerAndARigidBody) {
    struct Case {
        const char* what;
        bool aTrigger, aBody, bTrigger, bBody;
        bool events;
    };
    // A pair needs at least one trigger and at least one body, and it does not matter which side
    // brings which. The trigger may have the body itself, as in the last case, or meet it on the
    // other collider, as in the third.
    const Case cases[] = {
        {"two triggers, no body", true, false, true, false, false},
        {"trigger and solid, no body", true, false, false, false, false},
        {"trigger and kinematic solid", true, false, false, true, true},
        {"two triggers, one kinematic", true, true, true, false, true},
        {"two solids with bodies", false, true, false, true, false},
        {"trigger body and solid static", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SceneObject& a = Box("a", {0, 0, 0}, c.aTrigger, c.aBody);
        // Half a unit apart, the boxes overlap in every case, so only the flags decide the
        // outcome.
        SceneObject& b = Box("b", {0.5f, 0, 0}, c.bTrigger, c.bBody);
        Recorder& ra = Record(a);
        Recorder& rb = Record(b);
        Step(2);
        EXPECT_EQ(!ra.events.empty(), c.events) << c.what;
        EXPECT_EQ(!rb.events.empty(), c.events) << c.what;
        // Both must be gone before the next case puts its boxes in the same place, or old and new
        // ones could pair with each other.
        engine.DestroyImmediate(a);
        engine.DestroyImmediate(b);
    }
}

TEST_F(TriggerTest, ADynamicBodyCountsToo) {
    SceneObject& zone = Box("zone", {0, 0, 0}, true);
    SceneObject& ball = Box("ball", {0, 0, 0}, false, true, /*kinematic=*/false);
    Recorder& r = Record(zone);
    Step();
    EXPECT_EQ(r.events, (std::vector<std::string>{"Enter ball"}));
    (void)ball;
}

TEST_F(TriggerTest, DisabledOrInactiveColliderGetsNothingAndEnterComesAgainWhenBack) {
    SceneObject& pickup = Box("pickup", {0, 0, 0}, true);
    SceneObject& runner = Box("runner", {0, 0, 0}, false, true);
    Recorder& seen = Record(pickup);
    Step();
    ASSERT_EQ(seen.events, (std::vector<std::string>{"Enter runner"}));

    // Disabling a collider drops its pairs without a word, so the log stays at one entry through
    // three steps.
    pickup.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_EQ(seen.events.size(), 1u) << "no Stay, and no Exit on disable";
    // The pair was forgotten, so the same overlap starts again with Enter and not with Stay.
    pickup.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(seen.events.back(), "Enter runner");

    runner.SetActive(false);
    Step(2);
    EXPECT_EQ(seen.events.back(), "Enter runner") << "deactivation sends no Exit";
    runner.SetActive(true);
    Step();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"Enter runner", "Enter runner", "Enter runner"}));
}

TEST_F(TriggerTest, DestroyedColliderSendsNoExit) {
    SceneObject& pickup = Box("pickup", {0, 0, 0}, true);
    SceneObject& runner = Box("runner", {0, 0, 0}, false, true);
    Recorder& felt = Record(runner);
    Step();
    // Destroy waits for the end of the frame: the first step still finds the collider and sends a
    // Stay, the second finds nothing and sends no Exit.
    engine.Destroy(*pickup.GetComponent<BoxCollider>());
    Step(2);  // the component goes at the end of the first frame
    EXPECT_EQ(felt.events, (std::vector<std::string>{"Enter pickup", "Stay pickup"}));
    engine.Destroy(pickup);
    Step(2);
    EXPECT_EQ(felt.events.size(), 2u);
}

TEST_F(TriggerTest, StaticTriggerMovedEveryStepPairsWithoutRebuildingTheTree) {
    // These 200 static triggers stand from x = 100 to 498, far from the platform's path. They give
    // the tree something to hold without adding events.
    for (int i = 0; i < 200; ++i) Box("prop", {100.0f + 2.0f * static_cast<float>(i), 0, 0}, true);
    SceneObject& platform = Box("platform", {0, 0, -5}, true);
    Box("runner", {0, 0, 0}, false, true);
    Recorder& r = Record(platform);
    Step();
    // Taken after the first step, so the build for the initial scene is not counted against the
    // moves.
    size_t builds = Physics::Instance().stats().treeBuilds;
    for (int i = 1; i <= 100; ++i) {
        // The path runs from -4.95 to 4.95 in steps of 0.1. The boxes overlap while |z| is below
        // 1, which is i = 41 to 60, or 20 steps. The odd 0.05 keeps the platform away from exactly
        // 1, where rounding would decide.
        platform.transform().SetPosition({0, 0, -5.05f + 0.1f * static_cast<float>(i)});  // passes through her
        Step();
    }
    auto count = [&](const std::string& e) { return std::count(r.events.begin(), r.events.end(), e); };
    EXPECT_EQ(count("Enter runner"), 1);
    EXPECT_EQ(count("Exit runner"), 1);
    EXPECT_EQ(count("Stay runner"), 19);  // overlapping from z = -0.95 to 0.95: Enter, then 19 Stays
    // A hundred moves may cost one more build at most; a rebuild for each move would fail here.
    EXPECT_LE(Physics::Instance().stats().treeBuilds, builds + 1);
}

TEST_F(TriggerTest, ColliderDisabledBeforeItsFirstStepNeverPairs) {
    SceneObject& pickup = Box("pickup", {0, 0, 0}, true);
    Box("runner", {0, 0, 0}, false, true);
    Recorder& seen = Record(pickup);
    pickup.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(seen.events.empty());
}

TEST_F(TriggerTest, HandlerMayDestroyOrDeactivateTheOtherDuringDelivery) {
    SceneObject& runner = Box("runner", {0, 0, 0}, false, true);
    Recorder& felt = Record(runner);
    std::vector<Recorder*> pickups;
    for (int i = 0; i < 3; ++i) {
        // At x = 0, 0.1 and 0.2 all three overlap her, so three pairs are due for an Enter in the
        // same step.
        SceneObject& p = Box("pickup" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}, true);
        pickups.push_back(&Record(p));
    }
    // The first pickup to hear of her destroys her at once; another deactivates itself.
    int enters = 0;
    for (Recorder* p : pickups) {
        // The pointer p is captured by value because the hook runs after the loop is over; the
        // counter is shared by reference, so the three hooks count together.
        p->onEnter = [&, p](Collider& other) {
            ++enters;
            if (enters == 1) engine.DestroyImmediate(other.sceneObject());
            else p->sceneObject().SetActive(false);
        };
    }
    Step();
    // Her destruction in the first hook must cancel the Enters still waiting for the other two
    // pickups. If one of them were delivered, the count would go to 2.
    EXPECT_EQ(enters, 1) << "events of a destroyed collider are dropped";
    Step(2);
    EXPECT_EQ(enters, 1);
    (void)felt;
}

TEST_F(TriggerTest, HandlerDeactivatingItselfStillLetsTheOtherSideHear) {
    SceneObject& runner = Box("runner", {0, 0, 0}, false, true);
    SceneObject& pickup = Box("pickup", {0, 0, 0}, true);
    Recorder& felt = Record(runner);
    Recorder& seen = Record(pickup);
    // The pickup goes inactive inside its own Enter. The runner's half of the same event must
    // still arrive, while later steps bring neither Stay nor Exit.
    seen.onEnter = [&](Collider&) { pickup.SetActive(false); };
    Step();
    EXPECT_EQ(felt.events, (std::vector<std::string>{"Enter pickup"}));
    Step();
    EXPECT_EQ(felt.events.size(), 1u);
}

TEST_F(TriggerTest, ThrowingHandlerIsLoggedAndDeliveryGoesOn) {
    class Thrower : public Component {
    public:
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    SceneObject& pickup = Box("pickup", {0, 0, 0}, true);
    Box("runner", {0, 0, 0}, false, true);
    // The Thrower sits on the same object, ahead of the Recorder. The Recorder's Enter shows that
    // an exception from one component does not keep the event from the next.
    pickup.AddComponent<Thrower>();
    Recorder& after = Record(pickup);
    // Errors are counted as a difference, since the total may already include earlier ones.
    int errors = Log::ErrorCount();
    Step();
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(after.events, (std::vector<std::string>{"Enter runner"}));
}

TEST_F(TriggerTest, RigidBodyAddedAtRunTimeMakesThePairCount) {
    SceneObject& zone = Box("zone", {0, 0, 0}, true);
    SceneObject& bat = Box("bat", {0, 0, 0}, false);
    Recorder& r = Record(zone);
    Step(2);
    EXPECT_TRUE(r.events.empty());
    // The boxes have overlapped from the start; adding the body is what makes the pair count, and
    // the next step sends Enter.
    auto& body = bat.AddComponent<Rigidbody>();
    body.isKinematic = true;
    Step();
    EXPECT_EQ(r.events, (std::vector<std::string>{"Enter bat"}));
    // Unlike disabling a collider, this does send an Exit: both colliders are still active and
    // touching, only the pair has no body any more.
    bat.GetComponent<Rigidbody>()->SetEnabled(false);
    Step();
    EXPECT_EQ(r.events.back(), "Exit bat") << "the pair stopped counting";
}

TEST_F(TriggerTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
    SceneObject& player = engine.CreateObject("player");
    auto& body = player.AddComponent<Rigidbody>();
    body.isKinematic = true;
    Recorder& root = Record(player);
    SceneObject& feet = engine.CreateObject("feet", &player.transform());
    // The child has the collider and its parent has the body. The collider belongs to that body,
    // so the event goes to the child's own object and also to the body's object.
    feet.AddComponent<SphereCollider>();
    Recorder& child = Record(feet);
    SceneObject& pickup = Box("pickup", {0, 0, 0}, true);
    Step();
    EXPECT_EQ(root.events, (std::vector<std::string>{"Enter pickup"}));
    EXPECT_EQ(child.events, (std::vector<std::string>{"Enter pickup"}));
    EXPECT_EQ(feet.GetComponent<Collider>()->attachedRigidbody(), &body);
    (void)pickup;
}

TEST_F(TriggerTest, CollidersOfOneBodyNeverPairAndReparentingJoinsABody) {
    SceneObject& player = Box("player", {0, 0, 0}, false, true);
    Recorder& r = Record(player);
    SceneObject& wall = Box("wall", {0, 0, 0.8f}, true);
    Recorder& w = Record(wall);
    Step();
    EXPECT_EQ(r.events, (std::vector<std::string>{"Enter wall"}));
    // Passing true keeps the world position, so the boxes still overlap at 0.8 apart. The pair
    // ends because both colliders now share one body, not because they moved apart.
    wall.transform().SetParent(&player.transform(), true);  // carried along: now part of her body
    Step();
    // The pair stopped counting. Each side hears its Exit once: her object did not hear the
    // wall's side of the Enter, so it does not hear that side's Exit either.
    EXPECT_EQ(r.events, (std::vector<std::string>{"Enter wall", "Exit wall"}));
    EXPECT_EQ(w.events, (std::vector<std::string>{"Enter player", "Exit player"}));
    // The wall travels with her, and colliders of one body do not pair, so nothing is added.
    player.transform().SetPosition({0, 0, 10});
    Step(2);
    EXPECT_EQ(r.events.size(), 2u);
    // Released in place, the wall is again a collider of its own that touches her, which starts a
    // new pair with Enter.
    wall.transform().SetParent(nullptr, true);
    Step();
    EXPECT_EQ(r.events.back(), "Enter wall");
    EXPECT_EQ(r.events.size(), 3u);
}

TEST_F(TriggerTest, ReparentingDuringEnterKeepsThePairsReceivers) {
    // Picked up onto her body in Enter: the pair stops counting, and each side hears one Exit.
    SceneObject& runner = Box("runner", {0, 0, 0}, false, true);
    SceneObject& pickup = Box("pickup", {0, 0, 0}, true);
    Recorder& felt = Record(runner);
    Recorder& seen = Record(pickup);
    seen.onEnter = [&](Collider&) { pickup.transform().SetParent(&runner.transform(), true); };
    // The first step brings the Enter and the reparenting, the second the Exit, and the third has
    // to stay silent.
    Step(3);
    EXPECT_EQ(felt.events, (std::vector<std::string>{"Enter pickup", "Exit pickup"}));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"Enter runner", "Exit runner"}));

    // Carried off by a third body while still touching her: the carrier heard no Enter, so it
    // hears neither Stay nor Exit for the pair.
    SceneObject& other = Box("other", {0, 0, 20}, false, true);
    SceneObject& coin = Box("coin", {0, 0, 20}, true);
    SceneObject& carrier = engine.CreateObject("carrier");
    carrier.transform().SetPosition({50, 0, 0});
    auto& body = carrier.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    Recorder& carried = Record(carrier);
    Recorder& touched = Record(other);
    // The coin keeps its place at z = 20 although its new parent stands at x = 50, so it still
    // touches the other object and the pair goes on under a different body.
    Record(coin).onEnter = [&](Collider&) { coin.transform().SetParent(&carrier.transform(), true); };
    Step(2);
    EXPECT_EQ(coin.GetComponent<Collider>()->attachedRigidbody(), &body);
    coin.transform().SetParent(nullptr, true);
    // Ten units away from the other object, the overlap is over. The Exit goes to those who heard
    // the Enter, and the carrier is not one of them.
    coin.transform().SetPosition({0, 0, 30});
    Step();
    EXPECT_EQ(touched.events, (std::vector<std::string>{"Enter coin", "Stay coin", "Exit coin"}));
    EXPECT_TRUE(carried.events.empty());
}

TEST_F(TriggerTest, IgnoredLayersDoNotPair) {
    SceneObject& a = Box("a", {0, 0, 0}, true);
    SceneObject& b = Box("b", {0, 0, 0}, false, true);
    a.SetLayer(8);
    b.SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    Recorder& r = Record(a);
    Step();
    EXPECT_TRUE(r.events.empty());
    // The layers are given in the opposite order on purpose: the rule holds for the pair whichever
    // comes first. Lifting it lets boxes that already overlap pair on the next step.
    Physics::IgnoreLayerCollision(9, 8, false);
    Step();
    EXPECT_EQ(r.events, (std::vector<std::string>{"Enter b"}));
}

TEST_F(TriggerTest, ResizedStaticTriggerIsSeenAtItsNewSize) {
    SceneObject& zone = Box("zone", {0, 0, 0}, true);
    Box("runner", {0, 0, 3}, false, true);
    Recorder& r = Record(zone);
    Step();
    EXPECT_TRUE(r.events.empty());
    // With a depth of 6 the zone reaches z = 3 where it ended at 0.5 before, and so runs into the
    // runner, which spans 2.5 to 3.5.
    zone.GetComponent<BoxCollider>()->SetSize({1, 1, 6});
    Step();
    EXPECT_EQ(r.events, (std::vector<std::string>{"Enter runner"}));
}

}  // namespace
}  // namespace rw
