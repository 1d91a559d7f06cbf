#pragma once
// Input: the one pointer (mouse button 0 or the first finger), a few keys, typed text and the
// screen size, as the frame sees them.
//
// Coordinates are pixels with the origin at the bottom-left corner of the window and y up
// (x in [0, width], y in [0, height]); a backend that gets top-left coordinates passes
// FlipY(y) or height - y.
//
// Raw events are queued at any time on the main thread (QueuePointerDown, QueueKey, ...) and
// applied in BeginFrame, the frame's input step, so every reader in a frame sees one state.
// A button changes at most once per frame: a down and an up queued for the same frame are seen
// as a down in this frame and an up in the next, so a quick click is never lost. Events behind
// a deferred one wait with it, keeping their order.
//
// The UI claims a press that lands on one of its elements (ClaimPointer, during the input step,
// after Input's BeginFrame: get Input with engine.System<Input>() in the UI system's
// constructor so Input runs first). The world-facing getters (GetMouseButton*, touchCount)
// then report no press until that press is released; the UI reads pointer() instead.
//
// Keyboard steering: Left/Right and A/D steer as a drag does. While one of them is held, a
// virtual pointer is held: it goes down at the screen centre when the first steering key goes
// down, moves horizontally at keyboardDragSpeed x screen width per second (left keys minus
// right keys; both held cancel out), stops at the screen edges, and goes up when the last
// steering key is released. Space (keyboardTap) presses and releases the virtual pointer at the
// centre without moving. The virtual pointer is the same pointer as the mouse: whichever source
// pressed first owns it until it releases, and the other source's presses are ignored meanwhile.
//
// With the log on, presses, releases and claims are information lines: "pointer down X Y",
// "pointer up X Y", "pointer claimed X Y" (whole pixels, bottom-left origin).
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace rw {

enum class Key : uint8_t {
    None, Left, Right, Up, Down, A, D, W, S, Space, Escape, Enter, Backspace, Tab, F1, F11, F12,
    Count
};
const char* KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    vec2 position{0, 0};        // pixels, bottom-left origin
    vec2 deltaPosition{0, 0};   // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The pointer as a frame sees it, claimed or not (what the UI reads).
struct PointerState {
    vec2 position{0, 0};   // last known position, also while up (hover)
    vec2 delta{0, 0};      // movement applied in this frame
    bool held = false;     // down now (true on the down frame, false on the up frame)
    bool down = false;     // went down this frame
    bool up = false;       // went up this frame
    bool fromKeyboard = false;  // the virtual pointer of keyboard steering
};

struct InputConfig {
    int screenWidth = 1080;     // headless default: the portrait reference resolution
    int screenHeight = 1920;
    float keyboardDragSpeed = 0.5f;  // screen widths per second
    bool keyboardSteering = true;    // Left/Right/A/D drive the virtual pointer
    bool keyboardTap = true;         // Space taps at the screen centre
};

class Input : public EngineSystem {
public:
    explicit Input(Engine& engine, InputConfig config = {});

    // Raw events, fed by the backend, the bot or a test. Positions in pixels, bottom-left origin.
    void QueuePointerDown(float x, float y);
    void QueuePointerMove(float x, float y);
    void QueuePointerUp(float x, float y);
    void QueueKey(Key key, bool down);
    void QueueText(std::string_view utf8);
    // Focus lost: everything held is released (queued as ups), so nothing sticks.
    void QueueReleaseAll();
    void SetScreenSize(int width, int height);
    // While a text field has focus, keys type and do not drive the virtual pointer.
    void SetTextInputActive(bool active) { textInputActive_ = active; }
    bool textInputActive() const { return textInputActive_; }
    float FlipY(float yFromTop) const { return static_cast<float>(screenHeight_) - yFromTop; }

    void BeginFrame() override;

    // The UI's view and claim.
    const PointerState& pointer() const { return pointer_; }
    // Claim on the down frame. A claim later in a drag ends the world's view of it with an up.
    // Lasts until the release (the up frame included); ignored while the pointer is up.
    void ClaimPointer();
    bool pointerClaimed() const { return claimed_; }

    // The world's view: nothing while the pointer is claimed. Button 0 only.
    bool mouseButtonDown(int button) const;
    bool mouseButton(int button) const;
    bool mouseButtonUp(int button) const;
    vec3 mousePositionNow() const { return {pointer_.position, 0}; }
    int touches() const;
    Touch touch(int index) const;

    bool key(Key k) const;
    bool keyDown(Key k) const;
    bool keyUp(Key k) const;
    const std::string& text() const { return text_; }   // printable text typed this frame

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    InputConfig& config() { return config_; }

    // Unity-style facade over the running engine's Input.
    static Input& Get();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static const std::string& inputString();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);   // there is only one pointer either way

private:
    enum class Source : uint8_t { None, Device, Keyboard };
    enum class EventType : uint8_t { PointerDown, PointerMove, PointerUp, Key, Text, ReleaseAll };
    struct Event {
        explicit Event(EventType t, vec2 at = {0, 0}) : type(t), position(at) {}
        EventType type = EventType::PointerMove;
        vec2 position{0, 0};
        Key key = Key::None;
        bool down = false;
        std::string text{};
    };

    // False when e would change a button a second time this frame (it waits for the next).
    bool Apply(const Event& e);
    void PressPointer(Source source, vec2 at);
    void MovePointer(vec2 to);
    void ReleasePointer(vec2 at);
    void ApplyKeyboardPointer();
    int SteerDirection() const;
    bool Held(Key k) const { return keyHeld_[size_t(k)]; }

    Engine& engine_;
    InputConfig config_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    std::deque<Event> queue_;
    PointerState pointer_;
    Source owner_ = Source::None;
    bool pointerChanged_ = false;   // went down or up this frame
    vec2 frameStart_{0, 0};         // pointer position the frame's delta is measured from
    bool claimed_ = false;
    bool claimReleasedWorld_ = false;   // a late claim: the world sees an up this frame
    bool textInputActive_ = false;
    bool multiTouch_ = false;
    std::array<bool, size_t(Key::Count)> keyHeld_{};
    std::array<bool, size_t(Key::Count)> keyDown_{};
    std::array<bool, size_t(Key::Count)> keyUp_{};
    std::array<bool, size_t(Key::Count)> keyChanged_{};
    std::string text_;
};

// The window's size in pixels (set by the backend; 1080 x 1920 headless).
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    // The headless size again for when no engine runs (tests).
    static void Reset();
};

}  // namespace rw
