// The player's template drawn: a heavy and a thin runner side by side, each in her rank's
// outfit, running (docs/characters_run.png when RUNWAY_WRITE_DOCS is set), and the level
// camera's view of a runner from behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/prefabs/player_prefab.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace {

using rw::testing::Picture;

class PlayerPictureTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
        rw::LoadAnimationContent(RUNWAY_DATA_DIR);
    }
    // A lilac runway with white edges over turquoise water; the runway is road.
    void Track() {
        auto box = [&](rw::vec3 at, rw::vec3 size, rw::vec4 color, bool road) {
            rw::SceneObject& o = engine.CreateObject("ground");
            o.AddComponent<rw::MeshRenderer>().material.color = color;
            o.transform().SetPosition(at);
            o.transform().SetLocalScale(size);
            if (road) {
                o.SetLayer(rw::LayerMask::NameToLayer("Road"));
                o.AddComponent<rw::BoxCollider>();
            }
        };
        box({0, -0.6f, 40}, {120, 0.8f, 160}, {0.35f, 0.80f, 0.82f, 1}, false);
        box({0, -0.05f, 40}, {4.4f, 0.1f, 120}, {0.80f, 0.68f, 0.92f, 1}, true);
        box({-2.25f, -0.02f, 40}, {0.12f, 0.14f, 120}, {1, 1, 1, 1}, false);
        box({2.25f, -0.02f, 40}, {0.12f, 0.14f, 120}, {1, 1, 1, 1}, false);
    }
    // A runner of this weight in the outfit of this rank, already running.
    PlayerController& Runner(rw::vec3 at, int weight, int beauty) {
        PlayerController& p = MakePlayer({.position = at});
        engine.RunFrames(10);  // past the title's first fade
        p.SetPlayerState(PlayerState::Endline);  // no state animation over the one played here
        p.info.weight = 0;
        p.DoEat({FoodType::FastFood, 0, weight});
        p.info.beauty = 0;
        p.DoBeauty({beauty});
        p.Animation()->animator()->Play("RunExpandHands");
        return p;
    }
};

TEST_F(PlayerPictureTest, AHeavyAndAThinRunnerSideBySide) {
    std::string why;
    auto backend = rw::testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    Track();
    rw::SceneObject& camObj = engine.CreateObject("camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<rw::Camera>().fieldOfView = 40;
    camObj.transform().SetPosition({0, 1.9f, -4.8f});
    camObj.transform().SetEulerAngles({10, 0, 0});  // from behind, as the level camera sees her
    PlayerController& heavy = Runner({-0.85f, 0, 0}, 100, 22);  // rank 4: party dress
    PlayerController& thin = Runner({0.85f, 0, 0.3f}, 0, 32);    // rank 6: gala gown
    thin.Animation()->animator()->Play("RunExpandHands", -1, 0.5f);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(heavy.Skin()->WornSkin()->skinMesh->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(thin.Skin()->WornSkin()->skinMesh->GetBlendShapeWeight(1), 100);

    const char* docs = std::getenv("RUNWAY_WRITE_DOCS");
    rw::test::TempDir shots("runway-shots");
    const std::string path = docs && *docs ? std::string(RUNWAY_DATA_DIR) + "/../docs/characters_run.png"
                                           : (shots / "runway_characters_run.png").string();
    Picture pic = rw::testing::Shoot(*backend, engine, {720, 540}, path);
    EXPECT_EQ(pic.width, 720);
    EXPECT_GE(backend->stats().characters, 2);
    if (const char* keep = std::getenv("RUNWAY_KEEP_SHOTS"); keep && *keep) {
        rw::testing::Shoot(*backend, engine, {720, 540}, std::string(keep) + "/characters_run.png");
    }
}

TEST_F(PlayerPictureTest, TheLevelCameraSeesHerFromBehind) {
    std::string why;
    auto backend = rw::testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    Track();
    PlayerController& p = Runner({0, 0, 0}, 45, 12);
    MakeLevelCamera(p);
    p.SetPlayerState(PlayerState::Walking);
    engine.RunFrames(1);
    p.info.beauty = 9;
    p.DoBeauty({1});  // the sparkle and the title
    engine.RunSeconds(1.2f);
    rw::test::TempDir shots("runway-shots");
    Picture pic = rw::testing::Shoot(*backend, engine, {540, 960}, (shots / "runway_level_camera.png").string());
    EXPECT_EQ(pic.width, 540);
    if (const char* keep = std::getenv("RUNWAY_KEEP_SHOTS"); keep && *keep) {
        rw::testing::Shoot(*backend, engine, {540, 960}, std::string(keep) + "/level_camera.png");
    }
}

}  // namespace
