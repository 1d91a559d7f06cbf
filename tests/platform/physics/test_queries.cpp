// Raycasts and overlap queries: nearest hit, layer masks, triggers, disabled colliders; layer names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "support/world.h"

namespace rw {
namespace {

// Checks ray and overlap queries against small scenes whose distances can be worked out by hand. A
// test places colliders, through Floor or directly on the engine from the WorldTest base, then
// calls the static Physics functions and compares the collider, point or count they report. Apart
// from the test about moves, no test steps the engine first, so a collider has to be found as soon
// as it is created. The layer name test at the end needs no scene and works on LayerMask alone.
class QueryTest : public test::WorldTest {
protected:
    // The box is 1 thick and centred on y, so a ray from above meets it at y + 0.5: a floor at -2
    // has its top at -1.5. It reaches 2 to each side in x and z.
    BoxCollider& Floor(const std::string& name, float y, int layer = 0, bool trigger = false) {
        SceneObject& o = engine.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition({0, y, 0});
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({4, 1, 4});
        box.SetIsTrigger(trigger);
        return box;
    }
};

TEST_F(QueryTest, RaycastReturnsTheNearestHitWithPointNormalAndDistance) {
    Floor("low", -5);
    BoxCollider& high = Floor("high", -2);
    RaycastHit hit;
    // The direction has length 3, yet the distance must come back as 1.5 world units, from 0 down
    // to the top at -1.5, not as a multiple of the direction. Starting at x = 0.5 tells the hit
    // point apart from the collider's centre.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 0}, {0, -3, 0}, &hit, 10));
    EXPECT_EQ(hit.collider, &high);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.y, -1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_EQ(hit.transform(), &high.transform());

    // This overload takes the distance in third place; 1.4 ends 0.1 short of the top face at -1.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, 1.4f)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0})) << "pointing away";
    EXPECT_FALSE(Physics::Raycast({0, -2, 0}, {0, 1, 0})) << "from inside a collider";

    // Hits are expected nearest first. The low floor's top is at -5 + 0.5, hence 4.5 for the
    // second.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &high);
    EXPECT_NEAR(all[1].distance, 4.5f, 1e-5f);
}

TEST_F(QueryTest, LayerMaskDecidesWhatARayHits) {
    const int road = 8;
    Floor("road", -1, road);
    Floor("ignored", -3, LayerMask::kIgnoreRaycast);
    Floor("default", -5, LayerMask::kDefault);
    struct Case {
        const char* what;
        LayerMask mask;
        const char* expected;  // nullptr: no hit
    };
    // The floors lie road, ignored, default from the top down, so each case names the highest one
    // its mask lets through. Inverting the road mask also lets Ignore Raycast in, which the
    // default mask leaves out, so that case finds "ignored" and not "default".
    const Case cases[] = {
        {"default mask skips Ignore Raycast", LayerMask::DefaultRaycastLayers(), "road"},
        {"road only", LayerMask::Layer(road), "road"},
        {"Ignore Raycast asked for", LayerMask::Layer(LayerMask::kIgnoreRaycast), "ignored"},
        {"default layer only", LayerMask::Layer(LayerMask::kDefault), "default"},
        {"everything but road", ~LayerMask::Layer(road), "ignored"},
        {"nothing", LayerMask::Nothing(), nullptr},
        {"an empty layer", LayerMask::Layer(20), nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, -1, 0}, &hit, 100, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.what;
        } else {
            ASSERT_TRUE(found) << c.what;
            EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
        }
    }
}

TEST_F(QueryTest, TriggersAndDisabledCollidersAreSkipped) {
    BoxCollider& trigger = Floor("trigger", -1, 0, true);
    BoxCollider& solid = Floor("solid", -3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.collider, &solid) << "triggers are not hit by default";
    // The trigger's top at -0.5 is nearer than the solid's at -2.5, so it wins once triggers
    // count. The argument of a call overrides the global setting, here to include triggers and
    // further down to leave them out.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, &hit, 100, LayerMask::Everything(),
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, &trigger);
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.collider, &trigger);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, &hit, 100, LayerMask::Everything(),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &solid);

    // One collider goes by its own enabled flag, the other by its object being inactive; either is
    // enough to hide it.
    solid.SetEnabled(false);
    trigger.sceneObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}));
    solid.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}));
}

TEST_F(QueryTest, QueriesSeeMovesMadeSinceTheLastStep) {
    BoxCollider& floor = Floor("floor", -1);
    // The step lets physics take in the floor at its old place, so the queries below would fail if
    // they answered from that state.
    engine.Step(0.02f);
    floor.transform().SetPosition({10, -1, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, -1, 0}));
}

TEST_F(QueryTest, RayHitsRotatedBoxesAndSpheresExactly) {
    SceneObject& tilted = engine.CreateObject("tilted");
    // A unit box turned by 45 degrees has its corners sqrt(0.5), about 0.707, from the centre. The
    // point (0.6, 0.6) is within 0.707 on each axis, but 0.6 + 0.6 = 1.2 puts it outside the
    // diamond.
    tilted.transform().SetEulerAngles({0, 0, 45});
    tilted.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
    EXPECT_NEAR(hit.point.y, std::sqrt(0.5f), 1e-4f) << "the diamond's top corner";
    EXPECT_FALSE(Physics::Raycast({0.6f, 0.6f, -5}, {0, 0, 1})) << "inside its bounds, outside the diamond";

    SceneObject& ball = engine.CreateObject("ball");
    ball.transform().SetPosition({5, 0, 0});
    ball.transform().SetLocalScale({2, 2, 2});
    ball.AddComponent<SphereCollider>();  // radius 0.5 scaled to 1
    ASSERT_TRUE(Physics::Raycast({5, 0, -5}, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

TEST_F(QueryTest, OverlapQueriesFindTouchingColliders) {
    SceneObject& a = engine.CreateObject("a");
    a.AddComponent<SphereCollider>();
    SceneObject& b = engine.CreateObject("b");
    b.transform().SetPosition({3, 0, 0});
    b.AddComponent<BoxCollider>();
    b.SetLayer(8);
    // The sphere at the origin ends at x = 0.5 and the box begins at 2.5. This query covers 0.4 to
    // 1.6 and touches only the first; the next covers 0.4 to 2.6 and touches both.
    EXPECT_EQ(Physics::OverlapSphere({1, 0, 0}, 0.6f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.1f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.1f, LayerMask::Layer(8)).size(), 1u);
    // The second argument holds half sizes: 0.9 covers 0.6 to 2.4, inside the gap, while 1.1
    // covers 0.4 to 2.6 and reaches both.
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 0}, {0.9f, 0.1f, 0.1f}).size(), 0u);
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 0}, {1.1f, 0.1f, 0.1f}).size(), 2u);
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Road"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(9, "Road"));
    EXPECT_EQ(LayerMask::NameToLayer("Road"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "Road");
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Road")) << "a name belongs to one layer";
    EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine")) << "built-in";
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
    // A name without a layer adds no bit, so the result is 1 + 512 = 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Road", "Nope"}).value, (1u << 0) | (1u << 9));
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(0));
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(2));
    EXPECT_FALSE(LayerMask::Everything().Contains(-1));
    EXPECT_TRUE(LayerMask::SetLayerName(9, ""));
    EXPECT_EQ(LayerMask::NameToLayer("Road"), -1);
}

}  // namespace
}  // namespace rw
