#pragma once
// UISystem: lays out the canvases, finds the element under the pointer and delivers pointer
// events, in the frame's input step (right after Input's). A press that lands on an element
// with a pointer handler (a button, an input field, a panel that takes presses) is claimed, so
// the world does not see it.
//
// Order: canvases by sortingOrder (then by the order they were enabled); inside a canvas the
// hierarchy, later siblings over earlier ones and children over their parent.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/engine/ref.h"
#include "platform/ui/pointer_events.h"

namespace rw {

class Canvas;
class Graphic;
class Input;
class InputField;

// One graphic to draw, in drawing order.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;   // the root canvas it is drawn with
    float alpha = 1;            // product of the CanvasGroups above
    bool blocksRaycasts = true; // no CanvasGroup above turns raycasts off
    bool clipped = false;       // a RectMask above: drawn and hit only inside clip
    Rect clip;                  // screen pixels, bottom-left origin
};

class UISystem : public EngineSystem {
public:
    explicit UISystem(Engine& engine);

    void BeginFrame() override;

    // The topmost raycast target under a screen point, or nullptr.
    Graphic* Raycast(vec2 screenPoint);
    // Every raycast target under the point, topmost first.
    std::vector<Graphic*> RaycastAll(vec2 screenPoint);
    // The pointer is over a raycast target of an active canvas.
    bool IsPointerOverUI();
    static bool IsPointerOverUIObject();  // of the running engine

    // Every visible graphic in drawing order (lays the canvases out first).
    std::vector<UIDrawItem> CollectDrawList();
    // Writes the layout of every canvas into the transforms.
    void Layout();

    InputField* selected() const { return selected_.Get(); }
    void Select(InputField* field);

    float dragThreshold = 0;  // pixels of movement before a drag begins

    // Canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    std::vector<Canvas*> SortedRoots() const;
    void Collect(Canvas& root, std::vector<UIDrawItem>& out);
    void DeliverPointer();
    void UpdateSelected();

    Engine& engine_;
    Input& input_;
    std::vector<Canvas*> canvases_;
    PointerEventData pointer_;
    Ref<SceneObject> downTarget_, clickTarget_, dragTarget_;
    bool pressActive_ = false;
    vec2 lastHeldDelta_{0, 0};
    Ref<InputField> selected_;
    glm::ivec2 lastScreen_{0, 0};
};

}  // namespace rw
