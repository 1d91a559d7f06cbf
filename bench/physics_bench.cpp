// Trigger pair finding per physics step: 200 runners moving along a track among 1,000 / 10,000 /
// 100,000 static trigger pickups (and the road pieces under them).
//   Ours/Step   a full Physics::FixedStep: moves noticed, pairs found, Enter/Stay/Exit delivered
//   Ours/Tree   only the broad phase query the step makes (static tree + exact test)
//   Box2D       b2DynamicTree over the statics' ground-plane (x, z) boxes, the same runners
//               queried each step, followed by the same exact 3D test
//   Brute       every runner against every static
// A summary at the end gives each variant's time per step and the ratios to Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
    double pairs = 0;
    for (auto _ : state) {
        ++scene.step;
        for (int i = 0; i < kRunners; ++i) scene.runners[i]->SetPosition(track.Runner(i, scene.step));
        physics.FixedStep(kStep);
        pairs += static_cast<double>(physics.stats().pairs);
    }
    state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
    state.counters["treeBuilds"] = static_cast<double>(physics.stats().treeBuilds);
}

void BM_Ours_Tree(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Track& track = TrackOf(n);
    rw::StaticTree tree;
    std::vector<rw::StaticTree::Item> items;
    for (size_t i = 0; i < track.boxes.size(); ++i) {
        items.push_back({track.boxes[i], static_cast<uint32_t>(i), track.statics[i].trigger ? 1u : 0u});
    }
    tree.Build(std::move(items));
    std::vector<uint64_t> pairs;
    double found = 0;  // pairs per step, on average
    int64_t step = 0;
    for (auto _ : state) {
        ++step;
        pairs.clear();
        for (int i = 0; i < kRunners; ++i) {
            WorldShape runner = Track::RunnerShape(track.Runner(i, step));
            tree.Query(runner.aabb(), [&](const rw::StaticTree::Item& item, uint32_t) {
                if ((item.flags & 1u) && rw::ShapesOverlap(runner, track.shapes[item.id])) {
                    pairs.push_back((static_cast<uint64_t>(i) << 32) | item.id);
                }
            });
        }
        benchmark::DoNotOptimize(pairs.data());
        found += static_cast<double>(pairs.size());
    }
    state.counters["pairs"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

struct Box2DQuery {
    const Track* track;
    const b2DynamicTree* tree;
    WorldShape runner;
    Aabb box;
    int index;
    std::vector<uint64_t>* pairs;
    bool QueryCallback(int32 proxy) {
        auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy)));
        if (track->statics[id].trigger && box.Overlaps(track->boxes[id]) && rw::ShapesOverlap(runner, track->shapes[id])) {
            pairs->push_back((static_cast<uint64_t>(index) << 32) | id);
        }
        return true;
    }
};

void BM_Box2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Track& track = TrackOf(n);
    b2DynamicTree tree;
    for (size_t i = 0; i < track.boxes.size(); ++i) {
        b2AABB box;
        box.lowerBound.Set(track.boxes[i].min.x, track.boxes[i].min.z);
        box.upperBound.Set(track.boxes[i].max.x, track.boxes[i].max.z);
        tree.CreateProxy(box, reinterpret_cast<void*>(static_cast<uintptr_t>(i)));
    }
    std::vector<uint64_t> pairs;
    Box2DQuery query{&track, &tree, {}, {}, 0, &pairs};
    double found = 0;
    int64_t step = 0;
    for (auto _ : state) {
        ++step;
        pairs.clear();
        for (int i = 0; i < kRunners; ++i) {
            query.runner = Track::RunnerShape(track.Runner(i, step));
            query.box = query.runner.aabb();
            query.index = i;
            b2AABB box;
            box.lowerBound.Set(query.box.min.x, query.box.min.z);
            box.upperBound.Set(query.box.max.x, query.box.max.z);
            tree.Query(&query, box);
        }
        benchmark::DoNotOptimize(pairs.data());
        found += static_cast<double>(pairs.size());
    }
    state.counters["pairs"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

void BM_Brute(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Track& track = TrackOf(n);
    std::vector<uint64_t> pairs;
    double found = 0;  // pairs per step, on average
    int64_t step = 0;
    for (auto _ : state) {
        ++step;
        pairs.clear();
        for (int i = 0; i < kRunners; ++i) {
            WorldShape runner = Track::RunnerShape(track.Runner(i, step));
            Aabb box = runner.aabb();
            for (size_t s = 0; s < track.boxes.size(); ++s) {
                if (track.statics[s].trigger && box.Overlaps(track.boxes[s]) &&
                    rw::ShapesOverlap(runner, track.shapes[s])) {
                    pairs.push_back((static_cast<uint64_t>(i) << 32) | s);
                }
            }
        }
        benchmark::DoNotOptimize(pairs.data());
        found += static_cast<double>(pairs.size());
    }
    state.counters["pairs"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

// Side by side at each size.
void Register() {
    for (int n : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("Ours/Step", BM_Ours_Step)->Arg(n)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
        benchmark::RegisterBenchmark("Ours/Tree", BM_Ours_Tree)->Arg(n)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
        benchmark::RegisterBenchmark("Box2D", BM_Box2D)->Arg(n)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
        benchmark::RegisterBenchmark("Brute", BM_Brute)->Arg(n)->Unit(benchmark::kMicrosecond)->MinTime(n >= 100000 ? 0.2 : 0.3);
    }
}

// Keeps each run's time per step for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<int, std::map<std::string, double>> microseconds;  // size -> variant -> time
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            int size = std::stoi(run.run_name.args);
            double us = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
            microseconds[size][run.run_name.function_name] = us;
        }
    }
    void Summary() const {
        std::printf("\nTrigger pairs per step, %d runners (microseconds per step)\n", kRunners);
        std::printf("%9s %11s %11s %11s %11s %11s %11s\n", "statics", "Ours/Step", "Ours/Tree", "Box2D", "Brute",
                    "Step/Box2D", "Tree/Box2D");
        for (const auto& [size, t] : microseconds) {
            auto get = [&](const char* k) { auto it = t.find(k); return it == t.end() ? NAN : it->second; };
            double step = get("Ours/Step"), tree = get("Ours/Tree"), box2d = get("Box2D"), brute = get("Brute");
            std::printf("%9d %11.2f %11.2f %11.2f %11.1f %11.2f %11.2f\n", size, step, tree, box2d, brute,
                        step / box2d, tree / box2d);
        }
    }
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
