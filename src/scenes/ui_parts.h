#pragma once
// Small builders for the interface of the authored scenes.
#include <functional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"

namespace rw {
class Button;
class Text;
}  // namespace rw

namespace ui {

// A root canvas at the reference resolution, stretched over the screen.
rw::SceneObject& MakeCanvas(const std::string& name, int sortingOrder);
// An element centred on its parent at anchored position `position`, of size `size`.
rw::SceneObject& MakeRect(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size);
rw::Text& MakeText(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size,
                   const std::string& text, float fontSize);
// A white rounded button with a label; onClick is bound to the button and ends with it.
rw::Button& MakeButton(const std::string& name, rw::Transform& parent, rw::vec2 position, rw::vec2 size,
                       const std::string& label, std::function<void()> onClick);

}  // namespace ui
