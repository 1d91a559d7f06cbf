// Characters drawn end to end: the two blend shapes visibly change the body, and a posed,
// running pair makes the picture in docs/ (written when RUNWAY_WRITE_DOCS is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/backend/gl_test_util.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

using testing::Picture;

// Both pointers refer to objects and components that the Engine made and keeps, so they must not
// be used after that Engine is gone.
struct Character {
    SceneObject* root = nullptr;
    SkinnedMeshRenderer* body = nullptr;
};

// Builds a three-level tree: the root carries position and animation, the outfit below it carries
// the body mesh, and the hair hangs under the outfit. Callers give fat and thin as weights from 0
// to 100, which go to blend shapes 0 and 1 of the body.
Character MakeWoman(Engine& engine, vec3 at, float fat, float thin, HumanoidLook look, const char* hair, vec4 hairColor,
                    const std::shared_ptr<const AnimatorController>& controller) {
    Character c;
    c.root = &engine.CreateObject("woman");
    c.root->transform().SetPosition(at);
    // A null controller leaves the root without an Animator, which the first two tests rely on for
    // a still figure.
    if (controller) c.root->AddComponent<Animator>().SetController(controller);
    SceneObject& outfit = engine.CreateObject("outfit", &c.root->transform());
    c.body = &outfit.AddComponent<SkinnedMeshRenderer>();
    c.body->look = look;
    c.body->SetBlendShapeWeight(0, fat);
    c.body->SetBlendShapeWeight(1, thin);
    SceneObject& h = engine.CreateObject("hair", &outfit.transform());
    // Hair has a skinned renderer of its own, so one figure accounts for two of them.
    auto& hr = h.AddComponent<SkinnedMeshRenderer>();
    hr.model = hair;
    hr.material.color = hairColor;
    return c;
}

// Widest run of pixels that are not the background, along row y.
int SilhouetteWidth(const Picture& p, int y, int x0, int x1) {
    // The run restarts at zero on each background pixel and best keeps the longest one. The pixels
    // body, body, background, body give runs of 1, 2, 0, 1 and a result of 2. Column x1 is
    // excluded, and an empty range gives 0.
    int best = 0, run = 0;
    for (int x = x0; x < x1; ++x) {
        glm::ivec4 c = p.at(x, y);
        // This matches only the pure green that the tests clear to. Every other colour, hair
        // included, counts as figure, so a camera with another background would make the whole row
        // one run.
        bool background = c.g > 200 && c.r < 60 && c.b < 60;
        run = background ? 0 : run + 1;
        best = std::max(best, run);
    }
    return best;
}

TEST(CharacterTest, FatAndThinShapesChangeTheBody) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    Engine engine;
    engine.System<RenderWorld>().settings().fog = false;
    SceneObject& camObj = engine.CreateObject("camera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 1, 0, 1};
    camObj.transform().SetPosition({0, 1.0f, -4});
    HumanoidLook look;
    Character fat = MakeWoman(engine, {-0.8f, 0, 0}, 100, 0, look, Models::kHairLong, {0.3f, 0.2f, 0.1f, 1}, nullptr);
    Character thin = MakeWoman(engine, {0.8f, 0, 0}, 0, 100, look, Models::kHairLong, {0.3f, 0.2f, 0.1f, 1}, nullptr);
    // A shadow drawn over the green would no longer pass as background and could widen the
    // measured run.
    fat.body->blobShadow = thin.body->blobShadow = 0;
    engine.RunFrames(1);

    test::TempDir shots("runway-shots");
    Picture pic = testing::Shoot(*backend, engine, {400, 400}, (shots / "runway_shapes.png").string());
    // Picture::at does not check its bounds, so a failed shot, which has width 0, has to stop the
    // test before any row is read.
    ASSERT_EQ(pic.width, 400);
    // The waist and the hips, in the left and the right half of the picture.
    for (float height : {0.95f, 1.07f}) {
        // The vertical field of view does not depend on the aspect, so the row holds at 400 x 400.
        const int y = static_cast<int>((1 - cam.WorldToViewportPoint({0, height, 0}).y) * 400);
        // The women stand at x = -0.8 and x = 0.8, one on each side of the picture's middle, so
        // splitting the row at column 200 measures each body alone.
        int wFat = SilhouetteWidth(pic, y, 0, 200);
        int wThin = SilhouetteWidth(pic, y, 200, 400);
        // Without this floor a missing thin body would have width 0, and the ratio check below
        // would pass for any fat width above 0.
        EXPECT_GT(wThin, 10) << "a body at " << height;
        // The fat body must be more than one and a half times as wide, in integer arithmetic: for
        // a thin width of 21 the limit is 31, so 32 is the least that passes.
        EXPECT_GT(wFat, wThin * 3 / 2) << "at height " << height << ": fat " << wFat << " thin " << wThin;
    }
    // Between the two figures there is only background.
    EXPECT_EQ(SilhouetteWidth(pic, 200, 195, 205), 0);
}

// Draws two different bodies together and then each one alone. If one body's pose leaked into the
// other's drawing, its half of the shared picture would differ from the picture where it stands by
// itself.
TEST(CharacterTest, CharactersWithoutAnAnimatorKeepTheirOwnSkeleton) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    Engine engine;
    engine.System<RenderWorld>().settings().fog = false;
    SceneObject& camObj = engine.CreateObject("camera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 1, 0, 1};
    camObj.transform().SetPosition({0, 1.0f, -4});
    Character woman = MakeWoman(engine, {-0.8f, 0, 0}, 0, 0, {}, Models::kHairLong, {0.3f, 0.2f, 0.1f, 1}, nullptr);
    Character man = MakeWoman(engine, {0.8f, 0, 0}, 0, 0, {}, Models::kHairShort, {0.1f, 0.1f, 0.1f, 1}, nullptr);
    // MakeWoman leaves the body on its default model, so the man is made by swapping the model
    // before the first frame runs.
    man.body->model = Models::kMan;
    woman.body->blobShadow = man.body->blobShadow = 0;

    test::TempDir shots("runway-shots");
    // A frame runs before each shot, after any SetActive change. With no Animator on either
    // figure, no clip moves them between shots.
    auto shoot = [&](const char* name) {
        engine.RunFrames(1);
        return testing::Shoot(*backend, engine, {400, 400}, (shots / name).string());
    };
    // Compares 200 columns from x0 for exact equality, alpha included, with no tolerance. The
    // loops take both pictures to be 400 x 400.
    auto sameHalf = [](const Picture& a, const Picture& b, int x0) {
        for (int y = 0; y < 400; ++y) {
            for (int x = x0; x < x0 + 200; ++x) {
                if (a.at(x, y) != b.at(x, y)) return false;
            }
        }
        return true;
    };
    const Picture pair = shoot("runway_pair.png");
    man.root->SetActive(false);
    const Picture womanAlone = shoot("runway_woman.png");
    man.root->SetActive(true);
    woman.root->SetActive(false);
    const Picture manAlone = shoot("runway_man.png");
    ASSERT_EQ(pair.width, 400);
    EXPECT_TRUE(sameHalf(pair, womanAlone, 0)) << "the woman is drawn on her own skeleton beside a man";
    EXPECT_TRUE(sameHalf(pair, manAlone, 200)) << "the man is drawn on his own skeleton beside a woman";
}

TEST(CharacterTest, RunningPairPicture) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    Engine engine;
    AnimationLibrary library;
    library.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({.name = "RunExpandHands"});

    SceneObject& camObj = engine.CreateObject("camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>().fieldOfView = 40;
    camObj.transform().SetPosition({0, 1.7f, -4.6f});
    camObj.transform().SetEulerAngles({8, 0, 0});
    // A lilac runway with white edges over turquoise water.
    auto box = [&](vec3 at, vec3 size, vec4 color) {
        SceneObject& o = engine.CreateObject("ground");
        o.AddComponent<MeshRenderer>().material.color = color;
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
    };
    // Taking the mesh as a unit cube centred on its position, the water's top lies at -0.5 + 0.4 =
    // -0.1 and the runway's at -0.05 + 0.05 = 0, level with the women's roots. The white edges
    // rise to 0.05.
    box({0, -0.5f, 20}, {80, 0.8f, 80}, {0.35f, 0.80f, 0.82f, 1});
    box({0, -0.05f, 20}, {4.4f, 0.1f, 60}, {0.80f, 0.68f, 0.92f, 1});
    box({-2.25f, -0.02f, 20}, {0.12f, 0.14f, 60}, {1, 1, 1, 1});
    box({2.25f, -0.02f, 20}, {0.12f, 0.14f, 60}, {1, 1, 1, 1});

    HumanoidLook fatLook;
    fatLook.style = OutfitStyle::Party;
    fatLook.top = {0.98f, 0.36f, 0.62f, 1};
    fatLook.accent = {1, 0.85f, 0.3f, 1};
    fatLook.pattern = OutfitPattern::Dots;
    fatLook.shoes = {0.95f, 0.25f, 0.45f, 1};
    HumanoidLook thinLook;
    thinLook.style = OutfitStyle::Sporty;
    thinLook.top = {0.35f, 0.55f, 0.98f, 1};
    thinLook.bottom = {0.2f, 0.25f, 0.45f, 1};
    thinLook.skin = {0.86f, 0.64f, 0.5f, 1};
    Character fat = MakeWoman(engine, {-0.85f, 0, 0}, 100, 0, fatLook, Models::kHairBun, {0.35f, 0.2f, 0.1f, 1}, controller);
    Character thin = MakeWoman(engine, {0.85f, 0, 0.3f}, 0, 100, thinLook, Models::kHairPonytail, {0.95f, 0.8f, 0.4f, 1}, controller);
    // MakeWoman was given a controller here, so both roots have the Animator that this line and
    // the next dereference.
    for (Character* c : {&fat, &thin}) c->root->GetComponent<Animator>()->SetLibrary(&library);
    // Only the thin woman is started with 0.5, so that the two do not run in step.
    thin.root->GetComponent<Animator>()->Play("RunExpandHands", -1, 0.5f);
    engine.RunFrames(10);

    const char* docs = std::getenv("RUNWAY_WRITE_DOCS");
    test::TempDir shots("runway-shots");
    // Only whether the variable is non-empty matters: its text is not used as a path, and even "0"
    // writes into docs/.
    const std::string path = docs && *docs ? std::string(RUNWAY_DATA_DIR) + "/../docs/characters.png"
                                           : (shots / "runway_characters.png").string();
    Picture pic = testing::Shoot(*backend, engine, {720, 540}, path);
    EXPECT_EQ(pic.width, 720);
    // Two women with a body and a hair renderer each make four.
    EXPECT_GE(backend->stats().characters, 4);
}

}  // namespace
}  // namespace rw
