// The renderer end to end: a small scene drawn offscreen into a PNG, checked at probe points.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/ui/canvas.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/backend/gl_test_util.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

using testing::Picture;

TEST(GlRendererTest, DrawsSkyBoxAndLabel) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);

    Engine engine;
    SceneObject& camObj = engine.CreateObject("camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>();
    camObj.transform().SetPosition({0, 1, -6});
    RenderWorld& world = engine.System<RenderWorld>();
    world.settings().fog = false;

    SceneObject& box = engine.CreateObject("box");
    MeshRenderer& mr = box.AddComponent<MeshRenderer>();
    mr.material.color = {0.9f, 0.1f, 0.1f, 1};
    mr.material.unlit = true;
    box.transform().SetPosition({0, 1, 0});
    box.transform().SetLocalScale({2, 2, 2});

    // A dark panel with a white label at the bottom of the screen.
    SceneObject& canvasObj = engine.CreateObject("canvas");
    canvasObj.AddComponent<Canvas>();
    SceneObject& panel = engine.CreateObject("panel", &canvasObj.transform());
    RectTransform& prt = panel.AddComponent<RectTransform>();
    prt.anchorMin = prt.anchorMax = {0.5f, 0};
    prt.sizeDelta = {900, 300};
    prt.SetAnchoredPosition({0, 250});
    panel.AddComponent<Image>().color = {0.1f, 0.1f, 0.2f, 1};
    SceneObject& label = engine.CreateObject("label", &panel.transform());
    label.AddComponent<RectTransform>().Stretch();
    Text& text = label.AddComponent<Text>();
    text.text = "LEVEL 7";
    text.fontSize = 200;
    text.bold = true;

    engine.RunFrames(2);
    test::TempDir shots("runway-shots");
    Picture pic = testing::Shoot(*backend, engine, {270, 480}, (shots / "runway_scene.png").string());
    ASSERT_EQ(pic.width, 270);
    ASSERT_EQ(pic.height, 480);

    // The sky above: light and blue.
    glm::ivec4 sky = pic.at(135, 10);
    EXPECT_GT(sky.b, 180);
    EXPECT_GT(sky.b, sky.r);
    // The box in the middle: red.
    glm::ivec4 red = pic.at(135, 200);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    EXPECT_LT(red.b, 60);
    // The panel, and white glyph pixels on it.
    int white = 0, dark = 0;
    for (int y = 480 - 125 / 2 - 60; y < 480 - 125 / 2 + 60 && y < 480; ++y) {
        for (int x = 20; x < 250; ++x) {
            glm::ivec4 c = pic.at(x, y);
            if (c.r > 220 && c.g > 220 && c.b > 220) ++white;
            if (c.r < 40 && c.g < 40 && c.b < 70) ++dark;
        }
    }
    EXPECT_GT(white, 300) << "label glyphs";
    EXPECT_GT(dark, 2000) << "panel";
    EXPECT_GT(backend->stats().drawCalls, 2);
    EXPECT_LT(backend->stats().drawCalls, 10);
    // The screen size is back to what it was.
    EXPECT_EQ(Screen::width(), 1080);
}

TEST(GlRendererTest, FillAmountAndCameraImage) {
    std::string why;
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    Engine engine;
    SceneObject& mainCam = engine.CreateObject("main");
    Camera& main = mainCam.AddComponent<Camera>();
    main.clearFlags = CameraClearFlags::SolidColor;
    main.backgroundColor = {0, 0, 0, 1};
    // A second camera draws a green box on yellow into texture 1.
    SceneObject& shopCam = engine.CreateObject("shop camera");
    Camera& shop = shopCam.AddComponent<Camera>();
    shop.clearFlags = CameraClearFlags::SolidColor;
    shop.backgroundColor = {1, 1, 0, 1};
    shop.targetTexture = 1;
    shop.targetTextureSize = {128, 128};
    shopCam.transform().SetPosition({100, 0, -3});
    SceneObject& box = engine.CreateObject("box");
    MeshRenderer& mr = box.AddComponent<MeshRenderer>();
    mr.material = {{0, 0.8f, 0, 1}, false, true};
    box.transform().SetPosition({100, 0, 0});

    SceneObject& canvasObj = engine.CreateObject("canvas");
    canvasObj.AddComponent<Canvas>();
    // A bar across the top, a quarter filled from the left.
    SceneObject& bar = engine.CreateObject("bar", &canvasObj.transform());
    RectTransform& brt = bar.AddComponent<RectTransform>();
    brt.anchorMin = {0, 1};
    brt.anchorMax = {1, 1};
    brt.pivot = {0.5f, 1};
    brt.sizeDelta = {0, 200};
    Image& fill = bar.AddComponent<Image>();
    fill.color = {1, 0, 0, 1};
    fill.type = ImageType::Filled;
    fill.SetFillAmount(0.25f);
    // The camera's picture in the lower half.
    SceneObject& view = engine.CreateObject("view", &canvasObj.transform());
    RectTransform& vrt = view.AddComponent<RectTransform>();
    vrt.sizeDelta = {800, 800};
    vrt.SetAnchoredPosition({0, -400});
    view.AddComponent<RawImage>().texture = 1;

    engine.RunFrames(1);
    test::TempDir shots("runway-shots");
    Picture pic = testing::Shoot(*backend, engine, {270, 480}, (shots / "runway_ui.png").string());
    ASSERT_EQ(pic.width, 270);
    auto isColor = [](glm::ivec4 c, glm::ivec3 want) {
        return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
    };
    EXPECT_TRUE(isColor(pic.at(30, 20), {255, 0, 0})) << "filled part";
    EXPECT_TRUE(isColor(pic.at(200, 20), {0, 0, 0})) << "unfilled part";
    // The raw image: yellow around, the green box in its middle (screen centre y = 240 + 100).
    EXPECT_TRUE(isColor(pic.at(135, 340), {0, 204, 0})) << "box seen by the shop camera";
    EXPECT_TRUE(isColor(pic.at(45, 270), {255, 255, 0})) << "the shop camera's background";
}

}  // namespace
}  // namespace rw
