// One frame's drawing of a level-sized scene (1,000 meshes, a few characters, sprites, particles
// and a HUD) offscreen on whatever GL the machine has (Mesa's llvmpipe in CI).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using namespace rw;

// Only the mesh pieces scale with objects; the characters, sprites, particle system and HUD stay
// fixed, so runs with different arguments differ in mesh count alone.
void BuildScene(Engine& engine, int objects) {
    SceneObject& cam = engine.CreateObject("camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 6, -8});
    cam.transform().SetEulerAngles({20, 0, 0});
    const PrimitiveMesh meshes[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule};
    for (int i = 0; i < objects; ++i) {
        SceneObject& o = engine.CreateObject("piece");
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        // The 4 must match the length of meshes, or the index runs past the array or leaves a
        // shape out.
        r.mesh = meshes[i % 4];
        // Red takes seven steps from 0.5 to about 0.93, and every 25th piece gets alpha 0.5: 40 of
        // 1,000, starting with piece 0.
        r.material.color = {0.5f + 0.5f * static_cast<float>(i % 7) / 7, 0.6f, 0.8f, i % 25 == 0 ? 0.5f : 1.0f};
        // A track ahead: rows of pieces, most of them within the view.
        o.transform().SetPosition({static_cast<float>(i % 5) * 1.5f - 3, 0.5f, static_cast<float>(i / 5) * 1.2f});
    }
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = engine.CreateObject("character");
        // Two rows of four: i / 4 is integer division, so i = 5 stands at x = -0.5, z = 6.
        o.transform().SetPosition({static_cast<float>(i % 4) - 1.5f, 0, 4 + static_cast<float>(i / 4) * 2});
        auto& s = o.AddComponent<SkinnedMeshRenderer>();
        s.model = i == 0 ? Models::kWoman : Models::kMan;
        // Weights run from 0 to 84, so each character has a different blend.
        s.SetBlendShapeWeight(0, static_cast<float>(i) * 12);
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = engine.CreateObject("lipstick");
        o.AddComponent<SpriteRenderer>().sprite = "lipstick";
        o.transform().SetPosition({static_cast<float>(i % 3) - 1, 1, static_cast<float>(i) * 3});
    }
    SceneObject& fx = engine.CreateObject("fx");
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.rateOverTime = 200;
    SceneObject& canvas = engine.CreateObject("hud");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = engine.CreateObject("button", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {300, 120};
        // Three columns at x -320, 0 and 320, and four rows from y -400 up to 20. Button 5 lands
        // at (320, -260); the steps leave 20 units between neighbours.
        rt.SetAnchoredPosition({static_cast<float>(i % 3) * 320 - 320, static_cast<float>(i / 3) * 140 - 400});
        o.AddComponent<Image>().sprite = "btnPlay";
        SceneObject& label = engine.CreateObject("label", &o.transform());
        label.AddComponent<RectTransform>().Stretch();
        label.AddComponent<Text>().text = "LEVEL " + std::to_string(i + 1);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    BackendConfig config;
    config.window.hidden = true;
    config.window.offscreen = true;
    config.window.vsync = false;
    config.window.width = 540;
    config.window.height = 960;
    config.dataDir = RUNWAY_DATA_DIR;
    std::string error;
    auto backend = CreateSdlBackend(config, &error);
    // Without a context the benchmark reports an error and returns before the timing loop, so no
    // engine is built.
    if (!backend) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    Engine engine;
    // Must match the window size above, so that input and drawing agree on the screen.
    engine.System<Input>().SetScreenSize(540, 960);
    BuildScene(engine, static_cast<int>(state.range(0)));
    // Stepped before timing; the loop below calls only Render and Present, so the cost of
    // RunFrames stays out of the result.
    engine.RunFrames(2);
    engine.time().targetFrameRate = 0;  // no frame pacing: the frame's own cost
    // One untimed draw first keeps any first-use cost out of the measured iterations.
    backend->Render(engine);
    for (auto _ : state) {
        backend->Render(engine);
        backend->Present(engine);  // the swap makes the GPU finish the frame
    }
    // The counters are read once, after the loop, and are not averaged over the iterations here.
    state.counters["drawCalls"] = backend->stats().drawCalls;
    state.counters["meshesDrawn"] = backend->stats().instances;
    state.counters["renderCpuMs"] = backend->stats().renderMs;
}

}  // namespace

// The argument reaches BuildScene through state.range(0). Wall-clock time counts the waiting in
// Present, which CPU time would miss.
BENCHMARK(BM_RenderFrame)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
