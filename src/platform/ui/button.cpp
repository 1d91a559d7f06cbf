/*
 * Pointer events and SetInteractable change the two flags, and RefreshLook turns them into one
 * tint on the target graphic, with disabled winning over pressed. OnPointerClick checks the
 * current state again and does not read pressed_, which only drives the look.
 */
#include "platform/ui/button.h"

#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace rw {

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
    RefreshLook();
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    // The walk starts at the button's own object, so a CanvasGroup beside the button counts too,
    // and one non-interactable group is enough to block it.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* g = t->sceneObject().GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    }
    return true;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshLook();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnDisable() {
    pressed_ = false;
    RefreshLook();
}

void Button::RefreshLook() {
    Graphic* g = target();
    if (!g) return;
    g->SetTint(!IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor);
}

}  // namespace rw
