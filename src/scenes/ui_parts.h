#pragma once
// Small builders for the interface of the authored scenes.
#include <functional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"

namespace rw {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace rw

namespace ui {

// The interface's colours; the dark plum rounds the bold captions.
inline constexpr rw::vec4 kOutline{0.30f, 0.09f, 0.32f, 1};
inline constexpr rw::vec4 kPink{0.98f, 0.36f, 0.62f, 1};
inline constexpr rw::vec4 kPinkLight{1.0f, 0.62f, 0.80f, 1};
inline constexpr rw::vec4 kInk{0.42f, 0.17f, 0.45f, 1};
inline constexpr rw::vec4 kLilac{0.84f, 0.74f, 0.94f, 1};
inline constexpr rw::vec4 kGold{1.0f, 0.80f, 0.22f, 1};
inline constexpr rw::vec4 kGreen{0.36f, 0.82f, 0.50f, 1};

// A root canvas at the reference resolution, stretched over the screen.
rw::SceneObject& MakeCanvas(const std::string& name, int sortingOrder);
// An element centred on its parent at anchored position `position`, of size `size`.
rw::SceneObject& MakeRect(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size);
rw::Text& MakeText(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size,
                   const std::string& text, float fontSize);
// A white rounded button with a label; onClick is bound to the button and ends with it.
rw::Button& MakeButton(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size,
                       const std::string& label, std::function<void()> onClick);

rw::RectTransform& Rect(rw::SceneObject& object);
// A full-screen element.
rw::SceneObject& Screen(rw::Transform& parent, const std::string& name);
// A bold label in `color`, outlined in kOutline in proportion to its size unless `outline` is false.
rw::Text& Label(rw::Transform& parent, const std::string& name, rw::vec2 pos, rw::vec2 size, const std::string& text,
                float fontSize, rw::vec4 color = {1, 1, 1, 1}, bool outline = true);
// A picture that keeps its aspect and lets presses through.
rw::Image& Picture(rw::Transform& parent, const std::string& name, rw::vec2 pos, rw::vec2 size,
                   const std::string& sprite, rw::vec4 color = {1, 1, 1, 1});
// A pill button in a colour with a white outlined caption, `captionRise` above its middle.
rw::Button& ColorButton(rw::Transform& parent, const std::string& name, rw::vec2 pos, rw::vec2 size,
                        const std::string& caption, rw::vec4 color, std::function<void()> onClick,
                        float captionRise = 6);
// The plum veil over the whole of `object`, at `alpha`; it takes the presses behind it.
rw::Image& Dim(rw::SceneObject& object, float alpha);
// A dimmed full-screen panel with a rounded body, scaled to 0 until it opens; returns the body.
rw::SceneObject& PanelFrame(rw::SceneObject& panel, rw::vec2 bodySize, rw::vec2 bodyPos, float dimAlpha);

}  // namespace ui
