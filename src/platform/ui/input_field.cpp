/*
 * Keeps UTF-8 text that is edited at its end, and passes each new value through Limit before
 * storing it. Focus is held twice, in focused_ and in the UISystem's selection. Activating or
 * deactivating updates both, and the two sides call each other, so the flag must change first to
 * stop the recursion.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rw {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts code points, so
// the two bytes C3 A9 count as one.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if (!IsContinuation(c)) break;
    }
}

}  // namespace

std::string InputField::Limit(const std::string& text) const {
    if (characterLimit <= 0 || CodePoints(text) <= static_cast<size_t>(characterLimit)) return text;
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The check runs at lead bytes only, so a character is never split: with limit 2, "a", C3
        // A9, "b" stops at "b" and keeps three bytes.
        if (!IsContinuation(c) && ++count > static_cast<size_t>(characterLimit)) break;
        out.push_back(text[i]);
    }
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Limit(text);
    RefreshLook(0);
}

void InputField::SetText(const std::string& text) {
    std::string next = Limit(text);
    if (next == text_) return;
    text_ = std::move(next);
    RefreshLook(0);
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!interactable || focused_) return;
    focused_ = true;
    Engine::Current().System<UISystem>().Select(this);
    RefreshLook(0);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before Select(nullptr), which calls this method again; the guard above then returns
    // and onEndEdit fires once.
    focused_ = false;
    UISystem& ui = Engine::Current().System<UISystem>();
    if (ui.selected() == this) ui.Select(nullptr);
    RefreshLook(0);
    onEndEdit.Invoke(text_);
}

void InputField::TakeTyping(const std::string& typed, bool backspace, bool enter) {
    if (!focused_) return;
    std::string next = text_;
    // Backspace comes before the frame's typing: "ab" with Backspace and "c" becomes "ac".
    if (backspace) PopCodePoint(next);
    next += typed;
    SetText(next);
    if (enter) DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Start() { RefreshLook(0); }

void InputField::RefreshLook(float unscaledTime) {
    if (Text* t = textComponent.Get()) {
        // A blinking caret at the end while editing.
        const bool caret = focused_ && std::fmod(unscaledTime, 1.0f) < 0.5f;
        t->text = caret ? text_ + "|" : text_;
    }
    if (Graphic* p = placeholder.Get()) {
        p->sceneObject().SetActive(text_.empty() && !focused_);
    }
}

}  // namespace rw
