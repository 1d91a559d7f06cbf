/*
 * Builds interface elements in layers: MakeRect creates a child object with its RectTransform, and
 * the text, button, picture and panel builders add components to what it returns. MakeCanvas
 * starts a tree, being the one builder here that creates an object without a parent. Label and
 * ColorButton restyle the plainer MakeText and MakeButton, so a change to those two also reaches
 * the styled versions. The returned references point at parts already in the scene, which callers
 * go on adjusting in place.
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
    // The label is a child centred on the button, its font scaled to the height: a button 100 high
    // gets size 45.
    auto& text = MakeText(name + "Label", object.transform(), {0, 0}, size, label, size.y * 0.45f);
    text.bold = true;
    text.color = {0.35f, 0.2f, 0.45f, 1};
    return button;
}

// The object must already have a RectTransform, since the lookup is dereferenced unchecked;
// anything from MakeRect or MakeCanvas qualifies.
rw::RectTransform& Rect(rw::SceneObject& object) { return *object.GetComponent<rw::RectTransform>(); }

rw::SceneObject& Screen(rw::Transform& parent, const std::string& name) {
    rw::SceneObject& object = MakeRect(name, parent, {0, 0}, {0, 0});
    // Stretching replaces the zero size and position given to MakeRect.
    Rect(object).Stretch();
    return object;
}

rw::Text& Label(rw::Transform& parent, const std::string& name, rw::vec2 pos, rw::vec2 size, const std::string& text,
                float fontSize, rw::vec4 color, bool outline) {
    rw::Text& label = MakeText(name, parent, pos, size, text, fontSize);
    label.bold = true;
    label.color = color;
    if (outline) {
        label.outlineColor = kOutline;
        // The width follows the font so the rim looks equally heavy at any size: size 50 gives 4.
        label.outlineWidth = fontSize * 0.08f;
    }
    return label;
}

rw::Image& Picture(rw::Transform& parent, const std::string& name, rw::vec2 pos, rw::vec2 size,
                   const std::string& sprite, rw::vec4 color) {
    rw::Image& image = MakeRect(name, parent, pos, size).AddComponent<rw::Image>();
    image.sprite = sprite;
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

rw::Button& ColorButton(rw::Transform& parent, const std::string& name, rw::vec2 pos, rw::vec2 size,
                        const std::string& caption, rw::vec4 color, std::function<void()> onClick, float captionRise) {
    rw::Button& button = MakeButton(name, parent, pos, size, "", std::move(onClick));
    // Relies on MakeButton putting the Image on the same object as the Button.
    button.sceneObject().GetComponent<rw::Image>()->color = color;
    // The plain label MakeButton gave it makes way for the outlined caption.
    for (rw::Transform* child : button.transform().children()) child->sceneObject().SetActive(false);
    // Added after the loop above, which would otherwise hide the caption too. A height of 100
    // gives font size 42.
    Label(button.transform(), name + "Caption", {0, captionRise}, size, caption, size.y * 0.42f);
    return button;
}

rw::Image& Dim(rw::SceneObject& object, float alpha) {
    rw::Image& dim = object.AddComponent<rw::Image>();
    dim.color = {0.16f, 0.05f, 0.2f, alpha};
    return dim;
}

// The veil sits on the panel and not on the body, so it shows at full size while the body is still
// scaled to 0. Content belongs under the returned body, to grow with it when the opener raises the
// scale.
rw::SceneObject& PanelFrame(rw::SceneObject& panel, rw::vec2 bodySize, rw::vec2 bodyPos, float dimAlpha) {
    Dim(panel, dimAlpha);
    rw::SceneObject& body = MakeRect("Main", panel.transform(), bodyPos, bodySize);
    body.AddComponent<rw::Image>().sprite = "panel_card";
    body.transform().SetLocalScale(rw::vec3(0));
    return body;
}

}  // namespace ui
