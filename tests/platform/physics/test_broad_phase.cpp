// The broad phase finds exactly the pairs a brute-force check finds, as things move and switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace rw {
namespace {

// Compares fast collision code with slower, exhaustive checks on random input. The first test does
// so for the box and ray queries of a static tree, the second for two shape tests that must agree,
// and the third for a whole moving scene: after each step it works out the expected trigger pairs
// from scratch and compares them with what the Enter and Exit hooks have collected. The generators
// have fixed seeds, so a failure repeats on the same build, but adding or reordering a draw
// changes the input that follows.
TEST(StaticTreeTest, QueryAndRayAgreeWithBruteForce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50, 50), ext(0.1f, 1.5f), unit(0, 1);
    std::vector<StaticTree::Item> items;
    for (uint32_t i = 0; i < 3000; ++i) {
        vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng) * 4);
        vec3 e(ext(rng), ext(rng), ext(rng));
        // Ids 0, 100, 200 and so on: 30 items whose half length becomes 4 to 60.
        if (i % 100 == 0) e.z *= 40;  // a few long ones, like road pieces
        items.push_back({{c - e, c + e}, i, 0});
    }
    StaticTree tree;
    tree.Build(items);
    // Remove takes an index into the tree's own list, which need not follow the input order, so
    // the choice is made by id.
    for (uint32_t k = 0; k < tree.items().size(); ++k) {
        if (tree.items()[k].id % 7 == 0) tree.Remove(k);
    }
    auto removed = [](uint32_t id) { return id % 7 == 0; };
    for (int q = 0; q < 300; ++q) {
        vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng) * 4);
        // Mostly item-sized boxes; some wide enough to span many grid cells.
        vec3 e = vec3(ext(rng), ext(rng), ext(rng)) * (q % 10 == 0 ? 20.0f : 1.0f);
        Aabb box{c - e, c + e};
        std::vector<uint32_t> expected, got;
        for (auto& item : items) {
            // Items are visited in id order, so this list is already sorted and just the tree's
            // answer needs sorting. Being lists and not sets, the two also differ when an item is
            // reported twice.
            if (!removed(item.id) && item.box.Overlaps(box)) expected.push_back(item.id);
        }
        tree.Query(box, [&](const StaticTree::Item& item, uint32_t) { got.push_back(item.id); });
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "query " << q << ": each overlapping item once";
        got.clear();
        tree.QueryTrees(box, [&](const StaticTree::Item& item, uint32_t) { got.push_back(item.id); });
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "query " << q << " through the trees alone";

        vec3 dir = glm::normalize(vec3(pos(rng), pos(rng), pos(rng)));
        vec3 inv(1 / dir.x, 1 / dir.y, 1 / dir.z);
        // Sets here, so an item the ray reports twice is accepted, unlike in the box queries.
        std::set<uint32_t> rayExpected, rayGot;
        for (auto& item : items) {
            if (!removed(item.id) && RayAabb(item.box, c, inv, 60, nullptr)) rayExpected.insert(item.id);
        }
        tree.RayCast(c, inv, 60, [&](const StaticTree::Item& item, uint32_t, float) {
            rayGot.insert(item.id);
            // Returning the full length instead of the hit distance keeps the ray from being
            // shortened, so items behind the nearest one are reported too.
            return 60.0f;
        });
        EXPECT_EQ(rayGot, rayExpected) << "ray " << q;
    }
}

TEST(GeometryTest, FastOverlapAgreesWithPenetrationAndThePushSeparates) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    // Places shapes within a cube of side 2 so that many overlap; the added 0.1 keeps sizes and
    // radii from shrinking to nothing.
    auto shape = [&]() {
        mat4 m = glm::translate(mat4(1), vec3(unit(rng), unit(rng), unit(rng)) * 2.0f) *
                 glm::mat4_cast(EulerToQuat(vec3(unit(rng), unit(rng), unit(rng)) * 360.0f));
        return unit(rng) < 0.7f ? MakeBoxShape(m, vec3(0), vec3(unit(rng), unit(rng), unit(rng)) * 1.5f + 0.1f)
                                : MakeSphereShape(m, vec3(0), 0.1f + unit(rng));
    };
    int overlapping = 0;
    for (int i = 0; i < 2000; ++i) {
        WorldShape a = shape(), b = shape();
        vec3 normal;
        float depth;
        bool fast = ShapesOverlap(a, b);
        ASSERT_EQ(fast, ShapePenetration(a, b, &normal, &depth)) << i;
        // Normal and depth start out unset, so they are read only after an overlap.
        if (!fast) continue;
        ++overlapping;
        EXPECT_GE(depth, 0);
        EXPECT_NEAR(glm::length(normal), 1, 1e-4f);
        // The normal points the way a must move to leave b; the extra 0.001 keeps rounding from
        // leaving them in touch.
        a.Translate(normal * (depth + 1e-3f));
        EXPECT_FALSE(ShapesOverlap(a, b)) << i << ": pushed along the normal, they part";
    }
    // More than a tenth of the pairs must overlap, or the checks on depth and normal would have
    // run too rarely to mean much.
    EXPECT_GT(overlapping, 200);
}

// What its object hears: the colliders it overlaps, once per own collider (a body's object also
// hears its children's), from Enter/Exit; a Stay must be for one of them.
class Overlaps : public Component {
public:
    // A multiset, because a runner with a child collider hears the same static twice when both
    // shapes touch it.
    std::multiset<const Collider*> now;
    int badStays = 0;
    void OnTriggerEnter(Collider& other) override { now.insert(&other); }
    void OnTriggerStay(Collider& other) override { badStays += now.count(&other) ? 0 : 1; }
    void OnTriggerExit(Collider& other) override {
        // Erasing through the iterator removes one copy; erasing by value would also drop the
        // copies owed to the object's other colliders. An Exit without an Enter is ignored here.
        auto it = now.find(&other);
        if (it != now.end()) now.erase(it);
    }
};

TEST(BroadPhaseTest, RandomSceneAgreesWithBruteForceStepByStep) {
    Engine engine;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };

    std::vector<Collider*> statics, all;
    std::vector<SceneObject*> objects;
    std::vector<SceneObject*> runners;
    auto addShape = [&](SceneObject& o, bool trigger) -> Collider& {
        Collider* c;
        if (unit(rng) < 0.5f) {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({range(0.3f, 2), range(0.3f, 2), range(0.3f, 2)});
            c = &box;
        } else {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.SetRadius(range(0.2f, 1));
            c = &sphere;
        }
        c->SetIsTrigger(trigger);
        o.AddComponent<Overlaps>();
        all.push_back(c);
        objects.push_back(&o);
        return *c;
    };
    for (int i = 0; i < 600; ++i) {
        SceneObject& o = engine.CreateObject("static" + std::to_string(i));
        o.transform().SetPosition({range(-4, 4), range(0, 1), range(0, 200)});
        o.transform().SetEulerAngles({0, range(0, 90), unit(rng) < 0.2f ? 30.0f : 0.0f});
        statics.push_back(&addShape(o, unit(rng) < 0.8f));
    }
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = engine.CreateObject("runner" + std::to_string(i));
        o.transform().SetPosition({range(-4, 4), 0.5f, range(0, 20)});
        auto& body = o.AddComponent<Rigidbody>();
        body.isKinematic = true;
        addShape(o, unit(rng) < 0.3f);
        if (i % 5 == 0) {  // a second collider on a child, part of the same body
            SceneObject& child = engine.CreateObject("child" + std::to_string(i), &o.transform());
            child.transform().SetLocalPosition({0, 0, 1});
            addShape(child, true);
        }
        runners.push_back(&o);
    }

    auto bodyOf = [](const Collider* c) { return c->attachedRigidbody(); };
    auto forget = [&](Collider* gone) {  // disabled: pairs are dropped without Exit
        // Erasing by value removes all copies at once, as wanted here, since the pairs of a runner
        // and of its child end together.
        for (SceneObject* o : objects) o->GetComponent<Overlaps>()->now.erase(gone);
        gone->GetComponent<Overlaps>()->now.clear();  // a static: it tells only its own object
    };

    for (int step = 0; step < 120; ++step) {
        for (SceneObject* r : runners) {
            vec3 p = r->transform().position();
            // Each step goes forward 0.5 to 2 units, so 120 steps carry a runner 60 to 240 units
            // along a field of 200, past new statics most of the way.
            r->transform().SetPosition({std::clamp(p.x + range(-0.3f, 0.3f), -4.0f, 4.0f), p.y, p.z + range(0.5f, 2)});
        }
        // Some statics move, switch off or on.
        for (int k = 0; k < 3; ++k) {
            // The remainder keeps the index valid should the product round up to the size of the
            // list.
            Collider* c = statics[static_cast<size_t>(unit(rng) * statics.size()) % statics.size()];
            float roll = unit(rng);
            if (roll < 0.4f) {
                vec3 p = c->transform().position();
                c->transform().SetPosition(p + vec3(0, 0, range(-3, 3)));
            } else if (roll < 0.7f) {
                if (c->enabled()) forget(c);
                c->SetEnabled(!c->enabled());
            }
        }
        engine.Step(0.02f);

        struct Seen {
            WorldShape shape;
            Aabb box;
            Rigidbody* body;
            bool on, trigger;
        };
        // Taken after the step, so the search sees the scene as the step left it, and each shape
        // is computed once per step and not once per pair.
        std::vector<Seen> now;
        for (Collider* c : all) {
            WorldShape s = c->worldShape();
            now.push_back({s, s.aabb(), bodyOf(c), c->isActiveAndEnabled(), c->isTrigger()});
        }
        for (SceneObject* o : objects) {
            std::multiset<const Collider*> expected;
            for (size_t ia = 0; ia < all.size(); ++ia) {
                const Seen& a = now[ia];
                // A collider reports to its own object and to the object of its body, so a child's
                // overlaps count for the child and for its runner.
                bool tells = &all[ia]->sceneObject() == o || (a.body && &a.body->sceneObject() == o);
                if (!tells || !a.on) continue;
                for (size_t ib = 0; ib < all.size(); ++ib) {
                    const Seen& b = now[ib];
                    // Two colliders without a body never pair, and neither do a runner and its own
                    // child, which share one body.
                    if (ia == ib || !b.on || (!a.body && !b.body) || a.body == b.body) continue;
                    if (!a.trigger && !b.trigger) continue;
                    // The cheap box test spares most of the exact ones. The insert happens once
                    // per own collider, so a runner and its child inside the same static expect it
                    // twice.
                    if (a.box.Overlaps(b.box) && ShapesOverlap(a.shape, b.shape)) expected.insert(all[ib]);
                }
            }
            Overlaps* seen = o->GetComponent<Overlaps>();
            ASSERT_EQ(seen->now, expected) << o->name() << " at step " << step;
            ASSERT_EQ(seen->badStays, 0) << o->name();
        }
    }
    // Empty sets would agree as well, so this makes sure that pairs existed.
    EXPECT_GT(Physics::Instance().stats().pairs, 0u);
}

}  // namespace
}  // namespace rw
