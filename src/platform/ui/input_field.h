#pragma once
// InputField: a one-line text box. A press selects it; typed text (the Input system's text of
// the frame) goes in, Backspace removes a character, Enter or a press elsewhere ends the edit.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/ui/pointer_events.h"

namespace rw {

class Text;
class Graphic;

class InputField : public Component, public IPointerDownHandler {
public:
    Ref<Text> textComponent;     // shows the text
    Ref<Graphic> placeholder;    // shown while the text is empty
    int characterLimit = 0;      // 0: no limit (counted in characters, not bytes)
    bool interactable = true;
    Signal<const std::string&> onValueChanged{"UI event listener"};
    Signal<const std::string&> onEndEdit{"UI event listener"};

    const std::string& text() const { return text_; }
    // Cut to characterLimit; onValueChanged when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }

    void ActivateInputField();
    void DeactivateInputField();  // ends the edit: onEndEdit

    // Called by the UI system with the frame's keyboard input while focused.
    void TakeTyping(const std::string& typed, bool backspace, bool enter);
    void OnPointerDown(PointerEventData& data) override;
    void OnDisable() override;
    void Start() override;

    // Writes the text (and the caret while focused) into the text component.
    void RefreshLook(float unscaledTime);

private:
    std::string Limit(const std::string& text) const;
    std::string text_;
    bool focused_ = false;
};

}  // namespace rw
