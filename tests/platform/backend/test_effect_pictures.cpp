// The authored particle presets drawn end to end on a runway beside the runner: each one shows,
// in its own colours (a pickup's pop in the pickup's). Set RUNWAY_SHOTS_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/gl_test_util.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_preset.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

using testing::Picture;

// Where pictures go: RUNWAY_SHOTS_DIR when set (to look at them), else a folder that is removed.
class ShotFolder {
public:
    ShotFolder() {
        const char* dir = std::getenv("RUNWAY_SHOTS_DIR");
        // An empty variable counts as unset; kept_ then stays empty, which is what operator/
        // tests.
        if (dir && *dir) kept_ = dir;
    }
    // The kept folder is joined as plain text and is not created here, so it should exist
    // beforehand.
    std::string operator/(const std::string& name) const {
        return kept_.empty() ? (temp_ / name).string() : kept_ + "/" + name;
    }

private:
    // Made even when kept_ is in use; pictures in it last only as long as this object.
    test::TempDir temp_{"runway-shots"};
    std::string kept_;
};

// A lilac runway over water with the runner on it, seen from behind as in a level.
void BuildStage(Engine& engine) {
    // The runner gets no Animator, so she holds still and the pixels that differ between two shots
    // can be put down to the effect.
    SceneObject& camObj = engine.CreateObject("camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>().fieldOfView = 40;
    camObj.transform().SetPosition({0, 2.2f, -4.2f});
    camObj.transform().SetEulerAngles({14, 0, 0});
    auto box = [&](vec3 at, vec3 size, vec4 color) {
        SceneObject& o = engine.CreateObject("ground");
        o.AddComponent<MeshRenderer>().material.color = color;
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
    };
    box({0, -0.5f, 20}, {80, 0.8f, 80}, {0.35f, 0.80f, 0.82f, 1});
    box({0, -0.05f, 20}, {4.4f, 0.1f, 60}, {0.80f, 0.68f, 0.92f, 1});
    SceneObject& woman = engine.CreateObject("woman");
    auto& body = engine.CreateObject("outfit", &woman.transform()).AddComponent<SkinnedMeshRenderer>();
    body.look.style = OutfitStyle::Party;
    body.look.top = {0.98f, 0.36f, 0.62f, 1};
    body.SetBlendShapeWeight(1, 60);
    // The effects in the test are placed around this spot; rank_sparkle, for one, shares its x and
    // z at a height of 0.95.
    woman.transform().SetPosition({0, 0, 0.6f});
}

// Both pictures must have the same size: the loops follow after, and before is read at the same
// coordinates without a bounds check.
struct Shot {
    Picture before, after;
    // Pixels the effect changed, and how many of them pass `like`.
    int Changed(const std::function<bool(glm::ivec4)>& like, int* matching) const {
        int changed = 0;
        *matching = 0;
        for (int y = 0; y < after.height; ++y) {
            for (int x = 0; x < after.width; ++x) {
                const glm::ivec4 a = after.at(x, y), b = before.at(x, y);
                // Sums the differences of the three colour channels and ignores alpha. A shift of
                // 9 in each gives 27 and is skipped as noise; 10 in each gives 30 and counts.
                if (glm::abs(a.r - b.r) + glm::abs(a.g - b.g) + glm::abs(a.b - b.b) < 30) continue;
                ++changed;
                // The colour judged is the one on screen after blending with the stage, not the
                // particle's own.
                if (like(a)) ++*matching;
            }
        }
        return changed;
    }
};

TEST(EffectPicturesTest, EveryAuthoredPresetShowsInItsColours) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    ParticlePresets presets;
    std::vector<std::string> errors;
    presets.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/particles", &errors);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front();

    const vec4 lipstickRed{0.95f, 0.15f, 0.35f, 1};
    struct Case {
        const char* preset;
        vec3 at;
        std::optional<vec4> tint;
        float seconds;  // after Play
        std::function<bool(glm::ivec4)> like;
    };
    // The tests on colour also have to reject the stage. Lipstick red is about (242, 38, 89) and
    // passes the first, while the runway's lilac material, about (204, 173, 235), fails all three.
    const Case cases[] = {
        {"pickup_pop", {0.75f, 0.6f, 1.3f}, lipstickRed, 0.12f,
         [](glm::ivec4 c) { return c.r > 150 && c.r > c.g + 60 && c.r > c.b + 30; }},
        {"rank_sparkle", {0, 0.95f, 0.6f}, std::nullopt, 0.45f,
         [](glm::ivec4 c) { return c.r > 200 && c.b < c.r - 30; }},
        {"mud_splash", {0, 0.08f, 1.1f}, std::nullopt, 0.3f,
         [](glm::ivec4 c) { return c.r < 150 && c.r > c.g && c.g > c.b; }},
    };
    ShotFolder shots;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // A fresh engine for each preset keeps one effect's particles out of the next one's
        // pictures; only the backend is shared.
        Engine engine;
        engine.System<RenderWorld>().settings().fog = false;
        BuildStage(engine);
        SceneObject& fxObject = engine.CreateObject(c.preset);
        fxObject.transform().SetPosition(c.at);
        auto& fx = fxObject.AddComponent<ParticleSystem>();
        ASSERT_TRUE(presets.Apply(c.preset, fx, c.tint));
        // The effect is stopped before any frame runs, so the first picture shows the bare stage.
        // Play comes only after that shot.
        fx.Stop(true);
        engine.RunFrames(2);
        Shot shot;
        shot.before = testing::Shoot(*backend, engine, {540, 960}, shots / (std::string(c.preset) + "_before.png"));
        fx.Play();
        engine.RunSeconds(c.seconds);
        shot.after = testing::Shoot(*backend, engine, {540, 960}, shots / (std::string(c.preset) + ".png"));
        ASSERT_EQ(shot.after.width, 540);
        int matching = 0;
        const int changed = shot.Changed(c.like, &matching);
        // The picture has 540 x 960 = 518400 pixels, so this asks for less than a thousandth of
        // it.
        EXPECT_GT(changed, 400) << "the effect covers a visible area";
        // Integer halves: with 401 changed pixels the limit is 200, so 201 must match.
        EXPECT_GT(matching, changed / 2) << "most of it in the preset's colours";
    }
}

}  // namespace
}  // namespace rw
