// Trigger pair finding per physics step: 200 runners moving along a track among 1,000 / 10,000 /
// 100,000 static trigger pickups (and the road pieces under them). Every variant ends a step with
// the same set of touching pairs (checked against brute force after timing) and keeps it between
// steps, telling which pairs began and ended.
//
// Per step:
//   Ours/Step    a whole Physics::FixedStep: moves noticed, bodies integrated, pairs found,
//                Enter/Stay/Exit delivered
//   Ours/Grid    the pair finding the step does, alone: each runner's box looked up in the static
//                broad phase, which for boxes this small is a hashed uniform grid over the pickups
//                (plus a BVH over the few large road pieces); exact test; the step's sorted pairs
//                merged with the last step's. Boxes are exact, no margin.
//   Ours/BVH     the same through the broad phase's BVHs alone, the grid left out
//   Box2D/Step   b2BroadPhase as b2World drives it: pickups, road pieces and runners are proxies in
//                one b2DynamicTree; each runner's proxy is moved with its swept box and its
//                displacement (MoveProxy, re-inserted only when it leaves its fat box); UpdatePairs
//                queries only the moved proxies and reports new pairs, which a contact list keeps
//                as b2ContactManager does (existing contact looked for in the runner's edge list,
//                non-trigger pairs filtered); every kept contact is dropped once the fat boxes part,
//                else given the exact test. Boxes are the (x, z) ground-plane ones with Box2D's
//                margins: b2_aabbExtension (0.1 m) on every proxy, and on a re-inserted one also
//                b2_aabbMultiplier (4) times its displacement along the way it goes.
//   Brute        every runner against every static, then the same merge as Ours/Grid
// Rebuild, from scratch, over all statics:
//   Ours/Build   StaticTree::Build: both BVHs and the grid (what Physics does when enough statics
//                changed)
//   Box2D/Build  a new b2BroadPhase and one CreateProxy per static, the way a b2World's tree grows
//                as bodies are made (Box2D never rebuilds it whole in a world)
// The exact test is the same 3D shape test everywhere. Counters, per step: pairs touching, and
// candidates given the exact test (for Box2D its kept contacts); Box2D also re-inserted proxies.
// A summary at the end gives each variant's median time and the ratios.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "median_table.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace {

using rw::Aabb;
using rw::vec3;
using rw::WorldShape;

constexpr int kRunners = 200;
constexpr float kStep = 0.02f;
constexpr float kPickupsPerMetre = 2;
constexpr float kRoadPiece = 50;
constexpr int kSizes[] = {1000, 10000, 100000};

struct Static {
    vec3 position;
    float yaw;
    bool sphere;
    bool trigger;
    vec3 size;  // box size; sphere: size.x is the radius
};

// The same track for every variant of one size.
struct Track {
    float length = 0;
    std::vector<Static> statics;
    std::vector<WorldShape> shapes;
    std::vector<Aabb> boxes;
    std::vector<float> startZ, lane;

    explicit Track(int pickups) {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> unit(0, 1);
        length = static_cast<float>(pickups) / kPickupsPerMetre;
        for (int i = 0; i < pickups; ++i) {
            Static s;
            s.position = {-2.0f + 2.0f * static_cast<float>(i % 3) + (unit(rng) - 0.5f) * 0.5f, 0.5f,
                          length * unit(rng)};
            s.yaw = unit(rng) * 90;
            s.sphere = unit(rng) < 0.5f;
            s.trigger = true;
            s.size = s.sphere ? vec3(0.4f) : vec3(0.8f, 0.8f, 0.3f);
            statics.push_back(s);
        }
        for (float z = 0; z < length; z += kRoadPiece) {
            statics.push_back({{0, -0.5f, z + kRoadPiece / 2}, 0, false, false, {6, 1, kRoadPiece}});
        }
        for (const Static& s : statics) {
            rw::mat4 m = glm::translate(rw::mat4(1), s.position) * glm::mat4_cast(rw::EulerToQuat({0, s.yaw, 0}));
            WorldShape shape = s.sphere ? rw::MakeSphereShape(m, vec3(0), s.size.x) : rw::MakeBoxShape(m, vec3(0), s.size);
            shapes.push_back(shape);
            boxes.push_back(shape.aabb());
        }
        for (int i = 0; i < kRunners; ++i) {
            startZ.push_back(length * static_cast<float>(i) / kRunners);
            lane.push_back(-2.0f + 2.0f * static_cast<float>(i % 3));
        }
    }

    // Runner i at step k: 10 m/s forward, swaying across her lane, round the track.
    vec3 Runner(int i, int64_t k) const {
        float z = std::fmod(startZ[i] + 10 * kStep * static_cast<float>(k), length);
        return {lane[i] + 1.2f * std::sin(0.05f * static_cast<float>(k) + static_cast<float>(i)), 1, z};
    }
    static WorldShape RunnerShape(vec3 p) {
        return rw::MakeBoxShape(glm::translate(rw::mat4(1), p), vec3(0), vec3(1, 2, 1));
    }
};

Track& TrackOf(int n) {
    static std::map<int, std::unique_ptr<Track>> tracks;
    auto& t = tracks[n];
    if (!t) t = std::make_unique<Track>(n);
    return *t;
}

uint64_t Key(int runner, uint32_t pickup) { return (static_cast<uint64_t>(runner) << 32) | pickup; }

// The touching pairs at a step, sorted: what every variant must end its step with.
std::vector<uint64_t> Expected(const Track& track, int64_t step) {
    std::vector<uint64_t> keys;
    for (int i = 0; i < kRunners; ++i) {
        WorldShape runner = Track::RunnerShape(track.Runner(i, step));
        Aabb box = runner.aabb();
        for (size_t s = 0; s < track.boxes.size(); ++s) {
            if (track.statics[s].trigger && box.Overlaps(track.boxes[s]) && rw::ShapesOverlap(runner, track.shapes[s])) {
                keys.push_back(Key(i, static_cast<uint32_t>(s)));
            }
        }
    }
    return keys;
}

void Check(benchmark::State& state, const Track& track, int64_t step, const std::vector<uint64_t>& got) {
    if (got != Expected(track, step)) state.SkipWithError("the touching pairs differ from brute force");
}

// This step's touching pairs against the last step's, as Physics keeps them: sorted, merged.
struct PairSet {
    std::vector<uint64_t> found, last;
    double began = 0, ended = 0;

    void EndStep() {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        size_t i = 0, j = 0;
        while (i < found.size() || j < last.size()) {
            if (j == last.size() || (i < found.size() && found[i] < last[j])) {
                ++began, ++i;
            } else if (i == found.size() || last[j] < found[i]) {
                ++ended, ++j;
            } else {
                ++i, ++j;
            }
        }
        last.swap(found);
        found.clear();
    }
};

void PerStepCounters(benchmark::State& state, double pairs, double candidates) {
    state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
    state.counters["candidates"] = benchmark::Counter(candidates, benchmark::Counter::kAvgIterations);
}

// ---------------------------------------------------------------- ours

// One engine at a time: the scene of the size being measured.
struct EngineScene {
    int size = -1;
    std::unique_ptr<rw::Engine> engine;
    std::vector<rw::Transform*> runners;
    int64_t step = 0;
};
EngineScene scene;  // released before exit: objects must go while the engine's tables exist

EngineScene& SceneOf(int n) {
    if (scene.size == n) return scene;
    scene.runners.clear();
    scene.engine.reset();
    scene.engine = std::make_unique<rw::Engine>();
    scene.size = n;
    scene.step = 0;
    const Track& track = TrackOf(n);
    rw::Engine& e = *scene.engine;
    for (const Static& s : track.statics) {
        rw::SceneObject& o = e.CreateObject("static");
        o.transform().SetPosition(s.position);
        o.transform().SetEulerAngles({0, s.yaw, 0});
        rw::Collider* c;
        if (s.sphere) {
            auto& sphere = o.AddComponent<rw::SphereCollider>();
            sphere.SetRadius(s.size.x);
            c = &sphere;
        } else {
            auto& box = o.AddComponent<rw::BoxCollider>();
            box.SetSize(s.size);
            c = &box;
        }
        c->SetIsTrigger(s.trigger);
    }
    for (int i = 0; i < kRunners; ++i) {
        rw::SceneObject& o = e.CreateObject("runner");
        o.transform().SetPosition(track.Runner(i, 0));
        o.AddComponent<rw::BoxCollider>().SetSize({1, 2, 1});
        o.AddComponent<rw::Rigidbody>().isKinematic = true;
        scene.runners.push_back(&o.transform());
    }
    e.System<rw::Physics>().FixedStep(kStep);  // the static tree is built here
    return scene;
}

void BM_Ours_Step(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineScene& scene = SceneOf(n);
    const Track& track = TrackOf(n);
    rw::Physics& physics = scene.engine->System<rw::Physics>();
    const size_t builds = physics.stats().treeBuilds;
    double pairs = 0;
    for (auto _ : state) {
        ++scene.step;
        for (int i = 0; i < kRunners; ++i) scene.runners[i]->SetPosition(track.Runner(i, scene.step));
        physics.FixedStep(kStep);
        pairs += static_cast<double>(physics.stats().pairs);
    }
    state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
    state.counters["treeBuilds"] = static_cast<double>(physics.stats().treeBuilds - builds);
    if (physics.stats().pairs != Expected(track, scene.step).size()) {
        state.SkipWithError("the step's pair count differs from brute force");
    }
}

std::vector<rw::StaticTree::Item> ItemsOf(const Track& track) {
    std::vector<rw::StaticTree::Item> items;
    for (size_t i = 0; i < track.boxes.size(); ++i) {
        items.push_back({track.boxes[i], static_cast<uint32_t>(i), track.statics[i].trigger ? 1u : 0u});
    }
    return items;
}

// Ours/Grid and Ours/BVH: the static broad phase's query the step makes, with the step's exact test
// (shapes read in the tree's order, as the step does) and its pair merge.
template <bool kGrid>
void BM_Ours_Query(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Track& track = TrackOf(n);
    rw::StaticTree tree;
    tree.Build(ItemsOf(track));
    std::vector<WorldShape> shapes;
    for (const auto& item : tree.items()) shapes.push_back(track.shapes[item.id]);
    PairSet pairs;
    double touching = 0, candidates = 0;
    int64_t step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < kRunners; ++i) {
            WorldShape runner = Track::RunnerShape(track.Runner(i, step));
            auto visit = [&](const rw::StaticTree::Item& item, uint32_t index) {
                if (!(item.flags & 1u)) return;
                candidates += 1;
                if (rw::ShapesOverlap(runner, shapes[index])) pairs.found.push_back(Key(i, item.id));
            };
            if constexpr (kGrid) {
                tree.Query(runner.aabb(), visit);
            } else {
                tree.QueryTrees(runner.aabb(), visit);
            }
        }
        pairs.EndStep();
        touching += static_cast<double>(pairs.last.size());
    }
    PerStepCounters(state, touching, candidates);
    Check(state, track, step, pairs.last);
}

void BM_Ours_Build(benchmark::State& state) {
    const Track& track = TrackOf(static_cast<int>(state.range(0)));
    const std::vector<rw::StaticTree::Item> items = ItemsOf(track);
    rw::StaticTree tree;  // kept, as Physics keeps its own: the node and cell storage is reused
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<rw::StaticTree::Item> copy = items;
        state.ResumeTiming();
        tree.Build(std::move(copy));
        benchmark::DoNotOptimize(tree.items().data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}

// ---------------------------------------------------------------- Box2D

b2AABB GroundBox(const Aabb& box) {
    b2AABB b;
    b.lowerBound.Set(box.min.x, box.min.z);
    b.upperBound.Set(box.max.x, box.max.z);
    return b;
}

// b2World's broad phase and contact list for the track. Proxy user data: the static's index, or
// the number of statics plus the runner's.
struct Box2DWorld {
    struct Contact {
        int runner;
        uint32_t pickup;
        bool touching;
    };

    const Track& track;
    const uint32_t statics;
    b2BroadPhase broadPhase;
    std::vector<int32> staticProxy, runnerProxy;
    std::vector<vec3> runnerAt;
    std::vector<WorldShape> runnerShape;
    std::vector<Contact> contacts;
    std::vector<std::vector<uint32_t>> edges;  // per runner: the pickups it has a contact with
    double began = 0, ended = 0, tested = 0;

    explicit Box2DWorld(const Track& t) : track(t), statics(static_cast<uint32_t>(t.boxes.size())) {
        for (uint32_t i = 0; i < statics; ++i) {
            staticProxy.push_back(broadPhase.CreateProxy(GroundBox(track.boxes[i]), UserData(i)));
        }
        edges.resize(kRunners);
        for (int i = 0; i < kRunners; ++i) {
            runnerAt.push_back(track.Runner(i, 0));
            runnerShape.push_back(Track::RunnerShape(runnerAt.back()));
            runnerProxy.push_back(broadPhase.CreateProxy(GroundBox(runnerShape.back().aabb()), UserData(statics + i)));
        }
        broadPhase.UpdatePairs(this);  // the first step: every new proxy is in the move buffer
        Collide();
    }

    static void* UserData(uint32_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }
    static uint32_t Id(void* data) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)); }

    // b2Body::SynchronizeFixtures for runner i: its box swept from the last place to the new,
    // and the displacement. Going round the track is a SetTransform: no sweep, no displacement.
    // Returns whether the proxy was re-inserted.
    bool Move(int i, vec3 to) {
        vec3 from = runnerAt[i];
        runnerAt[i] = to;
        runnerShape[i] = Track::RunnerShape(to);
        b2AABB now = GroundBox(runnerShape[i].aabb());
        b2Vec2 displacement(0, 0);
        b2AABB swept = now;
        if (to.z >= from.z) {
            b2AABB before = GroundBox(Track::RunnerShape(from).aabb());
            swept.Combine(before, now);
            displacement = now.GetCenter() - before.GetCenter();
        }
        b2AABB fat = broadPhase.GetFatAABB(runnerProxy[i]);
        broadPhase.MoveProxy(runnerProxy[i], swept, displacement);
        const b2AABB& after = broadPhase.GetFatAABB(runnerProxy[i]);
        return fat.lowerBound != after.lowerBound || fat.upperBound != after.upperBound;
    }

    // b2ContactManager::AddPair: skip a pair already in contact, then the filter (pairs count
    // only between a runner and a trigger).
    void AddPair(void* a, void* b) {
        uint32_t x = Id(a), y = Id(b);
        if (x > y) std::swap(x, y);  // y is the runner when there is one
        if (y < statics) return;
        int runner = static_cast<int>(y - statics);
        for (uint32_t other : edges[runner]) {
            if (other == x) return;
        }
        if (x >= statics || !track.statics[x].trigger) return;
        contacts.push_back({runner, x, false});
        edges[runner].push_back(x);
    }

    // b2ContactManager::Collide: a contact whose fat boxes parted is destroyed, every other one
    // given the exact test.
    void Collide() {
        for (size_t i = 0; i < contacts.size();) {
            Contact& c = contacts[i];
            if (!broadPhase.TestOverlap(runnerProxy[c.runner], staticProxy[c.pickup])) {
                if (c.touching) ended += 1;
                auto& e = edges[c.runner];
                *std::find(e.begin(), e.end(), c.pickup) = e.back();
                e.pop_back();
                c = contacts.back();
                contacts.pop_back();
                continue;
            }
            tested += 1;
            bool touching = rw::ShapesOverlap(runnerShape[c.runner], track.shapes[c.pickup]);
            began += touching && !c.touching;
            ended += !touching && c.touching;
            c.touching = touching;
            ++i;
        }
    }

    std::vector<uint64_t> Touching() const {
        std::vector<uint64_t> keys;
        for (const Contact& c : contacts) {
            if (c.touching) keys.push_back(Key(c.runner, c.pickup));
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

void BM_Box2D_Step(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Track& track = TrackOf(n);
    Box2DWorld world(track);
    world.tested = 0;
    double touching = 0, moved = 0;
    int64_t step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < kRunners; ++i) moved += world.Move(i, track.Runner(i, step));
        world.broadPhase.UpdatePairs(&world);
        world.Collide();
        double now = 0;
        for (const auto& c : world.contacts) now += c.touching;
        touching += now;
    }
    PerStepCounters(state, touching, world.tested);
    state.counters["reinserted"] = benchmark::Counter(moved, benchmark::Counter::kAvgIterations);
    Check(state, track, step, world.Touching());
}

void BM_Box2D_Build(benchmark::State& state) {
    const Track& track = TrackOf(static_cast<int>(state.range(0)));
    std::vector<b2AABB> boxes;
    for (const Aabb& b : track.boxes) boxes.push_back(GroundBox(b));
    for (auto _ : state) {
        b2BroadPhase broadPhase;
        for (size_t i = 0; i < boxes.size(); ++i) broadPhase.CreateProxy(boxes[i], Box2DWorld::UserData(static_cast<uint32_t>(i)));
        benchmark::DoNotOptimize(broadPhase.GetTreeHeight());
    }
    state.counters["items"] = static_cast<double>(boxes.size());
}

// ---------------------------------------------------------------- brute force

void BM_Brute(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Track& track = TrackOf(n);
    PairSet pairs;
    double touching = 0, candidates = 0;
    int64_t step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < kRunners; ++i) {
            WorldShape runner = Track::RunnerShape(track.Runner(i, step));
            Aabb box = runner.aabb();
            for (size_t s = 0; s < track.boxes.size(); ++s) {
                if (track.statics[s].trigger && box.Overlaps(track.boxes[s])) {
                    candidates += 1;
                    if (rw::ShapesOverlap(runner, track.shapes[s])) pairs.found.push_back(Key(i, static_cast<uint32_t>(s)));
                }
            }
        }
        pairs.EndStep();
        touching += static_cast<double>(pairs.last.size());
    }
    PerStepCounters(state, touching, candidates);
    Check(state, track, step, pairs.last);
}

// ---------------------------------------------------------------- summary

struct Variant {
    const char* name;
    void (*run)(benchmark::State&);
};
constexpr Variant kPerStep[] = {{"Ours/Step", BM_Ours_Step},    {"Ours/Grid", BM_Ours_Query<true>},
                                {"Ours/BVH", BM_Ours_Query<false>}, {"Box2D/Step", BM_Box2D_Step},
                                {"Brute", BM_Brute}};
constexpr Variant kRebuild[] = {{"Ours/Build", BM_Ours_Build}, {"Box2D/Build", BM_Box2D_Build}};

// Side by side at each size.
void Register() {
    for (int n : kSizes) {
        for (const Variant& v : kPerStep) benchmark::RegisterBenchmark(v.name, v.run)->Arg(n)->Unit(benchmark::kMicrosecond);
        for (const Variant& v : kRebuild) benchmark::RegisterBenchmark(v.name, v.run)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) table_.Add(run);
    }
    void Summary() const {
        std::printf("\nTrigger pairs per step, %d runners: median microseconds per step\n", kRunners);
        std::printf("%9s %11s %11s %11s %11s %11s %11s %11s\n", "statics", "Ours/Step", "Ours/Grid", "Ours/BVH",
                    "Box2D/Step", "Brute", "Grid/Box2D", "BVH/Box2D");
        for (int n : kSizes) {
            double step = Get("Ours/Step", n), grid = Get("Ours/Grid", n), bvh = Get("Ours/BVH", n);
            double box2d = Get("Box2D/Step", n), brute = Get("Brute", n);
            std::printf("%9d %11.2f %11.2f %11.2f %11.2f %11.1f %11.2f %11.2f\n", n, step, grid, bvh, box2d, brute,
                        grid / box2d, bvh / box2d);
        }
        std::printf("Margins: ours none (exact boxes); Box2D %.1f m on every proxy, plus %.0fx the displacement on a "
                    "moved one.\n",
                    static_cast<double>(b2_aabbExtension), static_cast<double>(b2_aabbMultiplier));
        std::printf("\nRebuild from scratch over all statics: median microseconds\n");
        std::printf("%9s %11s %11s %11s\n", "statics", "Ours/Build", "Box2D/Build", "Ours/Box2D");
        for (int n : kSizes) {
            double ours = Get("Ours/Build", n), box2d = Get("Box2D/Build", n);
            std::printf("%9d %11.1f %11.1f %11.2f\n", n, ours, box2d, ours / box2d);
        }
    }

private:
    double Get(const char* name, int n) const { return table_.Get(name, std::to_string(n)); }
    bench::MedianTable table_;
};

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    scene.runners.clear();
    scene.engine.reset();
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
