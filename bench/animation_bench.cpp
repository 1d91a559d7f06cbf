// Attachment points' cost in a headless frame: 50 characters playing the shipped running clip,
// N of them with a hand and a head point. The frame with none is the base; each attached body
// adds one CPU pose of its skeleton, the others stay unposed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/bone_attachment.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace {

using namespace rw;

void BM_FrameWithAttachedBodies(benchmark::State& state) {
    AnimationLibrary library;
    library.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({.name = "RunExpandHands"});
    Engine engine;
    const int attached = static_cast<int>(state.range(0));
    for (int i = 0; i < 50; ++i) {
        SceneObject& root = engine.CreateObject("runner");
        root.transform().SetPosition({static_cast<float>(i % 5), 0, static_cast<float>(i / 5)});
        auto& animator = root.AddComponent<Animator>();
        animator.SetLibrary(&library);
        animator.SetController(controller);
        engine.CreateObject("body", &root.transform()).AddComponent<SkinnedMeshRenderer>();
        if (i >= attached) continue;
        for (const char* joint : {"hand.R", "headTop"}) {
            auto& point = engine.CreateObject(joint, &root.transform()).AddComponent<BoneAttachment>();
            point.joint = joint;
            engine.CreateObject("prop", &point.transform());
        }
    }
    engine.RunFrames(2);
    if (engine.System<RenderWorld>().posedBodies() != static_cast<size_t>(attached)) {
        state.SkipWithError("bodies posed other than the attached ones");
    }
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["attached"] = attached;
}
BENCHMARK(BM_FrameWithAttachedBodies)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
