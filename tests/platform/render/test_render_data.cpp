// Rendering data: cameras, the render lists, particles and trails, all headless.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_tweens.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace rw {
namespace {

// Checks, without drawing, the data a renderer would read: camera conversions between screen and
// world, RenderWorld's list of visible meshes, blend shape weights, and the points of particles
// and trails. The tests build an Engine each, set components up on scene objects, and move time on
// with RunSeconds or RunFrames where a result depends on it. Particles can also be asked for at a
// time still to come, without running a frame.
TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Engine engine;
    engine.System<Input>().SetScreenSize(540, 960);
    SceneObject& o = engine.CreateObject("cam");
    o.SetTag("MainCamera");
    Camera& cam = o.AddComponent<Camera>();
    o.transform().SetPosition({2, 5, -8});
    o.transform().SetEulerAngles({20, 10, 0});
    EXPECT_EQ(Camera::main(), &cam);

    // A point straight ahead lands in the middle of the screen at its distance.
    vec3 ahead = o.transform().position() + o.transform().forward() * 10.0f;
    vec3 s = cam.WorldToScreenPoint(ahead);
    // The middle of a 540 by 960 screen is (270, 480), and z carries the distance from the camera,
    // here 10.
    EXPECT_NEAR(s.x, 270, 1e-2f);
    EXPECT_NEAR(s.y, 480, 1e-2f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // Up on screen is up in the world; right is right.
    EXPECT_GT(cam.WorldToScreenPoint(ahead + o.transform().up()).y, 480);
    EXPECT_GT(cam.WorldToScreenPoint(ahead + o.transform().right()).x, 270);

    // A screen point alone stands for a whole ray, so z must give the depth to bring it back to
    // one world point. Two opposite corners are included, at different depths.
    for (vec3 screen : {vec3(0, 0, 10), vec3(540, 960, 3), vec3(100, 700, 25.5f)}) {
        vec3 world = cam.ScreenToWorldPoint(screen);
        vec3 back = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);
    }
    // The screen's top edge is half the vertical field of view above the axis.
    vec3 top = cam.ScreenToWorldPoint({270, 960, 10});
    // Taking off the camera's position and rotation leaves the point in camera space, with z ahead
    // and y up. The angle from the axis is then atan2(y, z); 30 degrees means a full vertical
    // field of view of 60, so at depth 10 the top edge is about 5.77 up.
    vec3 local = glm::inverse(o.transform().rotation()) * (top - o.transform().position());
    EXPECT_NEAR(glm::degrees(std::atan2(local.y, local.z)), 30, 1e-2f);
}

TEST(RenderWorldTest, ListsHoldEnabledActiveRenderersOnly) {
    Engine engine;
    RenderWorld& world = engine.System<RenderWorld>();
    SceneObject& parent = engine.CreateObject("parent");
    std::vector<MeshRenderer*> meshes;
    // All four hang under one parent, so that a single SetActive can take them out of the list
    // together.
    for (int i = 0; i < 4; ++i) meshes.push_back(&engine.CreateObject("m", &parent.transform()).AddComponent<MeshRenderer>());
    EXPECT_EQ(world.meshes().size(), 4u);
    meshes[1]->SetEnabled(false);
    EXPECT_EQ(world.meshes().size(), 3u);
    parent.SetActive(false);
    EXPECT_EQ(world.meshes().size(), 0u);
    parent.SetActive(true);
    // Three, not four: the mesh disabled on its own stays disabled when its parent comes back.
    EXPECT_EQ(world.meshes().size(), 3u);
    engine.Destroy(meshes[0]->sceneObject());
    // The list is checked only after the pending destruction has been carried out.
    engine.FlushDestroyed();
    ASSERT_EQ(world.meshes().size(), 2u);
    // Only membership is checked, so the list may change its order when an item is removed.
    for (MeshRenderer* m : world.meshes().items()) EXPECT_TRUE(m == meshes[2] || m == meshes[3]);
}

TEST(SkinnedMeshTest, BlendShapesStayInRange) {
    Engine engine;
    auto& skin = engine.CreateObject("body").AddComponent<SkinnedMeshRenderer>();
    skin.SetBlendShapeWeight(0, 50);
    // Weights are held within 0..100: 130 becomes 100 here, and -5 becomes 0 below.
    skin.SetBlendShapeWeight(1, 130);
    skin.SetBlendShapeWeight(2, 10);  // no such shape: ignored with a warning
    EXPECT_EQ(skin.GetBlendShapeWeight(0), 50);
    EXPECT_EQ(skin.GetBlendShapeWeight(1), 100);
    skin.SetBlendShapeWeight(0, -5);
    EXPECT_EQ(skin.GetBlendShapeWeight(0), 0);
    EXPECT_EQ(skin.GetBlendShapeWeight(2), 0);

    // Tweened like any value, ending exactly on the target.
    Tweens::BlendShape(skin, 0, 80, 0.5f).SetUpdate(false);
    // One second is twice the tween's length, so it has finished and the exact comparison is fair.
    engine.RunSeconds(1);
    EXPECT_EQ(skin.GetBlendShapeWeight(0), 80);
}

TEST(ParticleSystemTest, BurstLivesItsLifetimeAndIsReproducible) {
    Engine engine;
    SceneObject& o = engine.CreateObject("fx");
    o.transform().SetPosition({0, 1, 0});
    ParticleSystem& fx = o.AddComponent<ParticleSystem>();  // plays on enable
    fx.burstCount = 30;
    fx.startLifetime = 1;
    fx.duration = 0.5f;
    // The effect began playing when it was added, before these settings were made. Passing true
    // also removes the particles already out, so the count is 0 at once and Play starts afresh.
    fx.Stop(true);
    EXPECT_EQ(fx.ParticleCountAt(engine.time().time), 0u);
    fx.Play();
    const float t0 = engine.time().time;
    EXPECT_TRUE(fx.isPlaying());
    // The count is worked out for the time passed in, without running frames: at 0.5 s the whole
    // burst is within its lifetime of 1 s, at 1.01 s it is past it.
    EXPECT_EQ(fx.ParticleCountAt(t0 + 0.5f), 30u);
    EXPECT_EQ(fx.ParticleCountAt(t0 + 1.01f), 0u);

    std::vector<Particle> a, b;
    fx.Sample(t0 + 0.3f, a);
    fx.Sample(t0 + 0.3f, b);
    ASSERT_EQ(a.size(), 30u);
    // Positions must match exactly, not nearly: sampling one moment twice may not advance any
    // random state.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    // They fly apart from where the effect was played and fade.
    float spread = 0;
    for (auto& p : a) spread += glm::length(p.position - vec3(0, 1, 0));
    EXPECT_GT(spread / 30, 0.3f);
    EXPECT_LT(a[0].color.a, 1.0f);

    // Long enough to pass both the duration of 0.5 s and the lifetime of 1 s, so the effect is
    // neither playing nor alive.
    engine.RunSeconds(2);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(fx.IsAlive());
}

TEST(ParticleSystemTest, StreamEmitsAtItsRateUntilStopped) {
    Engine engine;
    ParticleSystem& fx = engine.CreateObject("sparkle").AddComponent<ParticleSystem>();
    fx.playOnAwake = false;
    fx.loop = true;
    fx.burstCount = 0;
    fx.rateOverTime = 20;
    fx.startLifetime = 0.5f;
    fx.Play();
    const float t0 = engine.time().time;
    // 20 a second living 0.5 s each makes 10 at once; the tolerance of 1 covers a particle right
    // at the edge of its lifetime.
    EXPECT_NEAR(static_cast<float>(fx.ParticleCountAt(t0 + 3)), 10, 1);  // rate x lifetime
    engine.RunSeconds(3);
    EXPECT_TRUE(fx.isPlaying());
    // Without an argument Stop ends only the emission. The last particle was emitted by now and
    // lives 0.5 s, so some remain after 0.25 s and none after 0.6 s.
    fx.Stop();
    const float stop = engine.time().time;
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_GT(fx.ParticleCountAt(stop + 0.25f), 0u);  // the last ones play out
    EXPECT_EQ(fx.ParticleCountAt(stop + 0.6f), 0u);
}

TEST(TrailRendererTest, KeepsTheLastSecondsOfPath) {
    Engine engine;
    SceneObject& o = engine.CreateObject("trail");
    TrailRenderer& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    // Sixty frames make a second of path, twice what the trail keeps. The kept half second is 30
    // steps, so 31 points counting both ends.
    for (int i = 0; i < 60; ++i) {
        o.transform().SetPosition({0, 0, static_cast<float>(i)});
        engine.RunFrames(1);
    }
    // 0.5 s at 60 frames a second, one point a frame.
    EXPECT_NEAR(static_cast<float>(trail.points().size()), 31, 1);
    EXPECT_EQ(trail.points().back().position, vec3(0, 0, 59));
    // With no new points the old ones still age out, so a second later the trail is empty.
    trail.emitting = false;
    engine.RunSeconds(1);
    EXPECT_TRUE(trail.points().empty());
    trail.emitting = true;
    engine.RunFrames(3);
    // Clear empties the trail at once, even while it is emitting.
    trail.Clear();
    EXPECT_TRUE(trail.points().empty());
}

}  // namespace
}  // namespace rw
