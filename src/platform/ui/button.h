#pragma once
// Button: calls its onClick listeners when clicked while interactable. Its target graphic
// (the Graphic on the same object unless set) shows the state by a colour tint.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/ui/pointer_events.h"

namespace rw {

class Graphic;

struct ColorBlock {
    vec4 normalColor{1, 1, 1, 1};
    vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Signal<> onClick{"UI event listener"};
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on this object

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;

    // Updates the target graphic's tint for the current state.
    void RefreshLook();

private:
    Graphic* target() const;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace rw
