/*
 * Assembles interface elements as scene objects with their components already attached and set.
 * MakeRect is the base for child elements: MakeText adds a label component to one, and MakeButton
 * combines an image, a click handler and a MakeText label. The returned references give the caller
 * the part to adjust further.
 */
#include "scenes/ui_parts.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace ui {

rw::SceneObject& MakeCanvas(const std::string& name, int sortingOrder) {
    auto& object = rw::SceneObject::Create(name);
    object.AddComponent<rw::RectTransform>();
    auto& canvas = object.AddComponent<rw::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return object;
}

rw::SceneObject& MakeRect(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size) {
    auto& object = rw::SceneObject::Create(name, &parent);
    auto& rect = object.AddComponent<rw::RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return object;
}

rw::Text& MakeText(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size,
                   const std::string& text, float fontSize) {
    auto& object = MakeRect(name, parent, position, size);
    auto& label = object.AddComponent<rw::Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

rw::Button& MakeButton(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size,
                       const std::string& label, std::function<void()> onClick) {
    auto& object = MakeRect(name, parent, position, size);
    auto& image = object.AddComponent<rw::Image>();
    image.sprite = "button_round";
    auto& button = object.AddComponent<rw::Button>();
    button.onClick.Connect(&button, std::move(onClick));
    // The label is a child of the button with the same size, centred by the zero offset. Its font
    // scales with the height: a button 100 high gets font size 45.
    auto& text = MakeText(name + "Label", object.transform(), {0, 0}, size, label, size.y * 0.45f);
    text.bold = true;
    text.color = {0.35f, 0.2f, 0.45f, 1};
    return button;
}

}  // namespace ui
