/*
 * Polls the pointer once a frame and passes it to whichever callbacks are set, as a world point
 * and a screen point.
 */
#include "player/input_handler.h"

#include "core/game_config.h"
#include "platform/input/input.h"

void InputHandler::Awake() { rw::Input::SetMultiTouchEnabled(false); }

rw::vec3 InputHandler::ScreenToWorld(rw::vec3 screen) const {
    rw::Camera* cam = camera ? camera.Get() : rw::Camera::main();
    if (cam) return cam->ScreenToWorldPoint(screen);
    const float width = static_cast<float>(rw::Input::Get().screenWidth());
    // The middle of the screen gives 0, and three quarters of the width gives a quarter of
    // WORLD_SPACE_MAX.
    return {GameConfig::WORLD_SPACE_MAX * (screen.x - width / 2) / width, 0, screen.z};
}

void InputHandler::Update() {
    // Switching on during a hold gives drags without a down before them.
    if (!isStarting) return;
    const rw::vec3 mouse = rw::Input::mousePosition();
    const rw::vec3 screen{mouse.x, mouse.y, 10};
    if (rw::Input::GetMouseButtonDown(0) && onDownOutput) onDownOutput(ScreenToWorld(screen), screen);
    if (rw::Input::GetMouseButton(0) && onDragOutput) onDragOutput(ScreenToWorld(screen), screen);
    if (rw::Input::GetMouseButtonUp(0) && onUpOutput) onUpOutput();
}
