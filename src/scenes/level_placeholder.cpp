/*
 * Fills a scene with a camera on a plain background and a canvas with two labels.
 * BuildLevelPlaceholder makes both texts empty and hands them to the component, whose Start writes
 * them. The large one shows LevelGame::LEVEL and the small one the scene name for sceneLevel, so
 * the two come from separate numbers.
 */
#include "scenes/level_placeholder.h"

#include "core/level_game.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "scenes/ui_parts.h"

std::string LevelPlaceholder::LevelLabel(int displayedLevel) { return "LEVEL " + std::to_string(displayedLevel); }

void LevelPlaceholder::Start() {
    if (auto* t = levelText.Get()) t->text = LevelLabel(LevelGame::LEVEL);
    if (auto* t = sceneText.Get()) t->text = LevelGame::SceneName(sceneLevel);
}

void BuildLevelPlaceholder(int sceneLevel) {
    auto& cameraObject = rw::SceneObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<rw::Camera>();
    camera.clearFlags = rw::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.99f, 0.85f, 0.93f, 1};  // the pale pink of the track's world
    cameraObject.transform().SetPosition({0, 8, -12});

    auto& canvas = ui::MakeCanvas("LevelCanvas", 0);
    auto& placeholder = canvas.AddComponent<LevelPlaceholder>();
    // Start names the scene from this; left at its default of 1, another level would show level
    // 1's scene name.
    placeholder.sceneLevel = sceneLevel;
    auto& level = ui::MakeText("LevelText", canvas.transform(), {0, 700}, {900, 160}, "", 110);
    level.bold = true;
    level.outlineColor = {0.25f, 0.1f, 0.3f, 1};
    level.outlineWidth = 4;
    placeholder.levelText = &level;
    auto& scene = ui::MakeText("SceneText", canvas.transform(), {0, 0}, {900, 100}, "", 56);
    scene.color = {0.45f, 0.2f, 0.5f, 1};
    placeholder.sceneText = &scene;
}
