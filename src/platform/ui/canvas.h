#pragma once
// Canvas: the root of a screen-space UI. Laid out at a reference resolution (1080 x 1920,
// portrait) and scaled to the window: with ScreenMatchMode::Expand (the default) the whole
// reference area always fits and the canvas grows along the longer side.
//
// A root canvas's transform is driven so that its world space is screen pixels (origin at the
// bottom-left, y up): transform.position of any element is where it is on screen.
#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace rw {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // camera mode is drawn as overlay too
    Ref<Camera> worldCamera;
    int sortingOrder = 0;          // higher draws on top and is hit first
    bool overrideSorting = false;  // a nested canvas with its own sortingOrder
    vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight: 0 width, 1 height

    // Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas's size in its own units (screen size / scaleFactor).
    vec2 canvasSize() const;
    bool isRootCanvas() const;  // no canvas above it, or overrideSorting

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    uint64_t order_ = 0;  // enable order, for ties in sortingOrder
    int slot_ = -1;
};

// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace rw
