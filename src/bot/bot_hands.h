#pragma once
// BotHands: the bot's finger. Everything it does goes through the input queue a person's finger
// uses, so the interface claims a press on a button and the world sees the rest.
#include <optional>
#include <string_view>

#include "platform/engine/math.h"

namespace rw {
class Engine;
class Input;
class SceneObject;
}  // namespace rw

class BotHands {
public:
    explicit BotHands(rw::Input& input) : input_(input) {}

    // Call first in every frame: lifts the finger of a tap made last frame.
    void BeginFrame();

    // Down now, up on the next frame: a quick tap. Ignored while the finger is busy.
    void Tap(rw::vec2 at);
    // Puts the finger down at `at` if it is up, else slides it there.
    void Hold(rw::vec2 at);
    void Release();

    bool held() const { return held_; }
    bool tapping() const { return tapPending_; }
    rw::vec2 position() const { return position_; }

private:
    rw::Input& input_;
    rw::vec2 position_{0, 0};
    bool held_ = false;
    bool tapPending_ = false;
};

// The screen centre of the button on an object of that name, if a person could press it now:
// active, interactable, with its centre on screen and not covered by another element.
std::optional<rw::vec2> ButtonOnScreen(rw::Engine& engine, std::string_view objectName);
// The same for one object, as last laid out: call UISystem::Layout() first in the frame.
std::optional<rw::vec2> ButtonOnScreen(rw::Engine& engine, rw::SceneObject& object);
