/*
 * Turns queued device events into the pointer, key and text state of one frame, which game code
 * then polls. The Queue calls only append; BeginFrame clears the last frame's edges and feeds the
 * queue to Apply until an event would change the pointer button or a key twice in one frame, which
 * then waits with those behind it. Held keys may then drive the same pointer, owned by either the
 * device or the keyboard. ClaimPointer hides a press from the mouse and touch queries. The static
 * functions forward to the current engine's Input.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/log.h"

namespace rw {
namespace {

// With the log on, each press, release and claim is one line, so a run's input can be followed.
void LogPointer(const char* what, vec2 at) {
    if (!Log::Enabled()) return;
    Log::Info(std::string("pointer ") + what + " " + std::to_string(std::lround(at.x)) + " " +
              std::to_string(std::lround(at.y)));
}

// Used by Screen only while there is no current engine; an Input takes its size from its config,
// not from here.
int gFallbackWidth = InputConfig{}.screenWidth;
int gFallbackHeight = InputConfig{}.screenHeight;

// Printable text only: control characters come as keys (Backspace, Enter, Tab).
std::string Printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        auto u = static_cast<unsigned char>(c);
        // The cast matters: bytes of multi-byte UTF-8 are 0x80 and up, which a signed char would
        // make negative and drop here.
        if (u < 0x20 || u == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

const char* KeyName(Key key) {
    switch (key) {
        case Key::None: return "None";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::A: return "A";
        case Key::D: return "D";
        case Key::W: return "W";
        case Key::S: return "S";
        case Key::Space: return "Space";
        case Key::Escape: return "Escape";
        case Key::Enter: return "Enter";
        case Key::Backspace: return "Backspace";
        case Key::Tab: return "Tab";
        case Key::F1: return "F1";
        case Key::F11: return "F11";
        case Key::F12: return "F12";
        case Key::Count: break;
    }
    return "?";
}

Input::Input(Engine& engine, InputConfig config)
    : engine_(engine), config_(config), screenWidth_(config.screenWidth), screenHeight_(config.screenHeight) {
    pointer_.position = {screenWidth_ * 0.5f, screenHeight_ * 0.5f};
}

void Input::QueuePointerDown(float x, float y) {
    queue_.emplace_back(EventType::PointerDown, vec2{x, y});
}
void Input::QueuePointerMove(float x, float y) {
    queue_.emplace_back(EventType::PointerMove, vec2{x, y});
}
void Input::QueuePointerUp(float x, float y) {
    queue_.emplace_back(EventType::PointerUp, vec2{x, y});
}
void Input::QueueKey(Key key, bool down) {
    // Apply indexes the key arrays without a check, so Count must not get into the queue. None is
    // refused too, as ReleaseAll skips index 0 and could not release it.
    if (key == Key::None || key == Key::Count) return;
    Event e(EventType::Key);
    e.key = key;
    e.down = down;
    queue_.push_back(std::move(e));
}
void Input::QueueText(std::string_view utf8) {
    Event e(EventType::Text);
    e.text = Printable(utf8);
    if (!e.text.empty()) queue_.push_back(std::move(e));
}
// Queued, not applied at once, so a press queued just before it still gets its down frame and then
// its up in the next.
void Input::QueueReleaseAll() { queue_.emplace_back(EventType::ReleaseAll); }

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// The order counts: the keyboard pointer needs this frame's key state, and delta comes last
// because both the queue and the keyboard can move the pointer. Edges last until the next call.
void Input::BeginFrame() {
    // The claim of a press lasts through its up frame.
    if (pointer_.up) claimed_ = false;
    claimReleasedWorld_ = false;
    pointer_.down = pointer_.up = false;
    pointerChanged_ = false;
    frameStart_ = pointer_.position;
    keyDown_.fill(false);
    keyUp_.fill(false);
    keyChanged_.fill(false);
    text_.clear();

    while (!queue_.empty()) {
        Event e = std::move(queue_.front());
        queue_.pop_front();
        // With down and up queued together, down is applied now and up goes back to the front for
        // the next frame, so a quick tap shows both edges. Later events wait behind it, which
        // keeps their order.
        if (!Apply(e)) {
            queue_.push_front(std::move(e));
            break;
        }
    }
    ApplyKeyboardPointer();
    pointer_.delta = pointer_.position - frameStart_;
}

// Returns false, with nothing changed, if the event must wait for the next frame; true if it was
// used or dropped.
bool Input::Apply(const Event& e) {
    switch (e.type) {
        case EventType::PointerDown:
            if (owner_ == Source::Keyboard) return true;   // the keyboard holds the pointer
            if (pointer_.held) {                            // a missed up: take it as a move
                MovePointer(e.position);
                return true;
            }
            if (pointerChanged_) return false;
            PressPointer(Source::Device, e.position);
            return true;
        case EventType::PointerMove:
            if (owner_ == Source::Keyboard) return true;
            // Moves have no limit per frame: the last position wins and delta spans them all.
            MovePointer(e.position);
            return true;
        case EventType::PointerUp:
            // Drops an up without a device press, such as one whose down was ignored while the
            // keyboard held the pointer.
            if (owner_ != Source::Device) return true;
            if (pointerChanged_) return false;
            ReleasePointer(e.position);
            return true;
        case EventType::Key: {
            auto i = size_t(e.key);
            // Key repeat ends here, so keyDown_ marks only the real press. Tested before
            // keyChanged_, so that a repeat doesn't hold up the queue.
            if (keyHeld_[i] == e.down) return true;
            if (keyChanged_[i]) return false;
            keyChanged_[i] = true;
            keyHeld_[i] = e.down;
            (e.down ? keyDown_ : keyUp_)[i] = true;
            return true;
        }
        case EventType::Text:
            text_ += e.text;
            return true;
        case EventType::ReleaseAll: {
            // Replaced by the ups it stands for, in front of what was queued after it.
            std::vector<Event> ups;
            for (size_t i = 1; i < size_t(Key::Count); ++i) {
                if (!keyHeld_[i]) continue;
                Event up(EventType::Key);
                up.key = Key(i);
                ups.push_back(std::move(up));
            }
            // A pointer held by the keyboard needs no up here: the key ups make
            // ApplyKeyboardPointer release it.
            if (owner_ == Source::Device) ups.emplace_back(EventType::PointerUp, pointer_.position);
            // Pushed in reverse, so that the first up in the list ends up at the front of the
            // queue.
            for (auto it = ups.rbegin(); it != ups.rend(); ++it) queue_.push_front(std::move(*it));
            return true;
        }
    }
    return true;
}

// owner_ and held are set together here and cleared together in ReleasePointer; callers check
// pointerChanged_ first, so down and up don't share a frame.
void Input::PressPointer(Source source, vec2 at) {
    owner_ = source;
    pointer_.held = pointer_.down = true;
    pointer_.fromKeyboard = source == Source::Keyboard;
    pointer_.position = at;
    frameStart_ = at;   // the down frame measures movement from the press
    pointerChanged_ = true;
    LogPointer("down", at);
}

void Input::MovePointer(vec2 to) { pointer_.position = to; }

void Input::ReleasePointer(vec2 at) {
    pointer_.position = at;
    pointer_.held = false;
    pointer_.up = true;
    owner_ = Source::None;
    pointerChanged_ = true;
    LogPointer("up", at);
}

// Gives -1, 0 or 1: Right and D together count once, and opposite sides cancel out.
int Input::SteerDirection() const {
    int dir = 0;
    if (Held(Key::Right) || Held(Key::D)) ++dir;
    if (Held(Key::Left) || Held(Key::A)) --dir;
    return dir;
}

void Input::ApplyKeyboardPointer() {
    // Opposite keys still count as steering, so the pointer stays held without moving. Active text
    // input turns both modes off, which also releases a pointer the keyboard holds.
    bool steering = config_.keyboardSteering && !textInputActive_ &&
                    (Held(Key::Left) || Held(Key::Right) || Held(Key::A) || Held(Key::D));
    bool tapping = config_.keyboardTap && !textInputActive_ && Held(Key::Space);
    bool want = steering || tapping;

    if (owner_ == Source::Keyboard) {
        if (!want) {
            if (!pointerChanged_) ReleasePointer(pointer_.position);
            return;
        }
        if (pointer_.down) return;   // pressed this frame: starts from the centre
        float dt = engine_.time().unscaledDeltaTime;
        // The speed is in screen widths per second: 0.5 on a width of 1000 with dt 0.02 moves 10
        // pixels. Unscaled time keeps steering alive while timeScale is 0.
        float dx = float(SteerDirection()) * config_.keyboardDragSpeed * float(screenWidth_) * dt;
        // With steering turned off in the config, arrow keys held during a Space tap must not drag
        // it.
        if (!steering) dx = 0;
        float x = std::clamp(pointer_.position.x + dx, 0.0f, float(screenWidth_));
        MovePointer({x, pointer_.position.y});
        return;
    }
    // If the device released the pointer in this frame, the keyboard press waits one frame, so the
    // up is seen first.
    if (owner_ == Source::None && want && !pointerChanged_) {
        PressPointer(Source::Keyboard, {screenWidth_ * 0.5f, screenHeight_ * 0.5f});
    }
}

// Claimed in its down frame, a press stays hidden from the queries throughout, provided the claim
// comes before they are asked. Claimed later, it reads as released for the rest of this frame.
// Without a held press the call does nothing.
void Input::ClaimPointer() {
    if (claimed_ || !pointer_.held) return;
    claimed_ = true;
    LogPointer("claimed", pointer_.position);
    // The world saw this press go down in an earlier frame: close it for the world now.
    if (!pointer_.down) claimReleasedWorld_ = true;
}

bool Input::mouseButtonDown(int button) const { return button == 0 && pointer_.down && !claimed_; }
bool Input::mouseButton(int button) const { return button == 0 && pointer_.held && !claimed_; }
bool Input::mouseButtonUp(int button) const {
    return button == 0 && ((pointer_.up && !claimed_) || claimReleasedWorld_);
}

int Input::touches() const {
    // Counts the claimed press once more, so that touch(0) can report it as Canceled.
    if (claimReleasedWorld_) return 1;
    return (pointer_.held || pointer_.up) && !claimed_ ? 1 : 0;
}

Touch Input::touch(int index) const {
    if (index < 0 || index >= touches()) throw std::out_of_range("Input.GetTouch: index out of range");
    Touch t;
    t.position = pointer_.position;
    t.deltaPosition = pointer_.delta;
    // Began and Ended are tested before Moved because a press or release frame can carry movement
    // as well.
    if (pointer_.down) t.phase = TouchPhase::Began;
    else if (pointer_.up) t.phase = TouchPhase::Ended;
    else if (claimReleasedWorld_) t.phase = TouchPhase::Canceled;
    else if (pointer_.delta != vec2(0, 0)) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::key(Key k) const { return k < Key::Count && keyHeld_[size_t(k)]; }
bool Input::keyDown(Key k) const { return k < Key::Count && keyDown_[size_t(k)]; }
bool Input::keyUp(Key k) const { return k < Key::Count && keyUp_[size_t(k)]; }

Input& Input::Get() { return Engine::Current().System<Input>(); }
bool Input::GetMouseButtonDown(int button) { return Get().mouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return Get().mouseButton(button); }
bool Input::GetMouseButtonUp(int button) { return Get().mouseButtonUp(button); }
vec3 Input::mousePosition() { return Get().mousePositionNow(); }
int Input::touchCount() { return Get().touches(); }
Touch Input::GetTouch(int index) { return Get().touch(index); }
bool Input::GetKey(Key k) { return Get().key(k); }
bool Input::GetKeyDown(Key k) { return Get().keyDown(k); }
bool Input::GetKeyUp(Key k) { return Get().keyUp(k); }
const std::string& Input::inputString() { return Get().text(); }
bool Input::multiTouchEnabled() { return Get().multiTouch_; }
void Input::SetMultiTouchEnabled(bool enabled) { Get().multiTouch_ = enabled; }

int Screen::width() {
    Engine* e = Engine::TryCurrent();
    return e ? e->System<Input>().screenWidth() : gFallbackWidth;
}
int Screen::height() {
    Engine* e = Engine::TryCurrent();
    return e ? e->System<Input>().screenHeight() : gFallbackHeight;
}
void Screen::SetSize(int width, int height) {
    // With an engine only its Input changes; the fallback size keeps its value for when there is
    // none.
    if (Engine* e = Engine::TryCurrent()) {
        e->System<Input>().SetScreenSize(width, height);
    } else {
        gFallbackWidth = std::max(1, width);
        gFallbackHeight = std::max(1, height);
    }
}
void Screen::Reset() {
    gFallbackWidth = InputConfig{}.screenWidth;
    gFallbackHeight = InputConfig{}.screenHeight;
}

}  // namespace rw
