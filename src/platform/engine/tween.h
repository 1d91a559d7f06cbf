#pragma once
// Tweens: one value driven from what it is when the tween starts to an end value over a duration,
// updated by the engine in frame step 7.
//
//   Tweens::Scale(panel, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ready = true; });
//   Tweens::To([&] { return speed; }, [&](float v) { speed = v; }, 0.2f, 1.0f);
//
// A tween starts playing when made. Only the time of frames after the one it was made in counts;
// its delay runs first, then the start value is read and the value is set on every update, ending
// exactly on the end value. Update mode: real time (unscaled, runs while timeScale is 0) or game
// time; defaults from TweenSettings. A tween with a target object ends silently (no callbacks) once
// that object is destroyed; Tweens::Kill(target) ends all tweens of a target. Transform tweens
// target the transform's scene object. Callbacks run through Engine::SafeCall; a throwing setter
// or callback ends its tween.
//
// Owner: a tween made while a component's code runs (a hook, a routine, a delayed call, a tween
// or signal callback) belongs to that component and ends silently once it is destroyed, as its
// closures may point into it. SetOwner gives another owner. A tween with neither owner nor target
// must say so with Unowned(), else it is refused (an error line) before it first updates:
//
//   Tweens::Float(0, 1, 0.3f, [this](float v) { alpha = v; });   // in a hook: owned by this
//   Tweens::Float(0, 1, 0.3f, fade).SetOwner(&panel);             // elsewhere: owned by panel
//   Tweens::Float(0, 1, 0.3f, [&](float v) { x = v; }).Unowned();  // x outlives the tween
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/ease.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace rw {

class Component;
class Engine;
class Transform;

// The project's defaults, read when a tween is made.
struct TweenSettings {
    static inline Ease defaultEase = Ease::OutQuad;
    static inline bool defaultRealTime = true;
    // Back to the project's defaults (tests).
    static void Reset() {
        defaultEase = Ease::OutQuad;
        defaultRealTime = true;
    }
};

enum class LoopType { Restart, Yoyo };
// What a look-at tween may turn: every axis, or only the heading about the world's vertical (the
// pitch and roll it has are kept, so a tilted object turns to face a point without righting itself).
enum class LookAxis { Free, LockVertical };
enum class PathType { Linear, CatmullRom };

struct PathOptions {
    PathType type = PathType::Linear;
    int resolution = 10;  // samples per segment of a curved path, for even speed along it
    // >= 0: the object turns toward the point this fraction of the path's length ahead of it
    // (near the end, toward the end point; at the end it keeps its last heading). < 0: no turning.
    float lookAhead = -1;
};

namespace detail {
struct TweenState;

// What a tween drives: Begin reads the start value, Apply sets the value at eased progress e
// (0 = start, 1 = end; overshooting eases go beyond).
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Begin() = 0;
    virtual void Apply(float e) = 0;
};
}  // namespace detail

// A handle to a tween; copies share it. An empty handle answers false and ignores calls.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetUpdate(bool realTime);
    // loops < 0: forever. Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(const Object* target);
    // Ties the tween to this component (nullptr: to none) in place of the one it was made in.
    Tween& SetOwner(const Component* owner);
    // No owner, on purpose: its closures outlive whatever it touches.
    Tween& Unowned();
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween; with complete, first jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value, calls OnComplete (once) and ends.
    void Complete();
    // Back to the start value and the start of the delay, paused; Play or Restart goes on.
    void Rewind();
    void Restart();
    void Pause();
    void Play();

    bool IsActive() const;   // not killed, not completed, target and owner not gone
    bool IsPlaying() const;  // active and not paused
    bool IsComplete() const;
    float duration() const;
    float elapsed() const;   // seconds played, delay included
    explicit operator bool() const { return IsActive(); }

private:
    std::shared_ptr<detail::TweenState> state_;
};

namespace detail {
Tween MakeTween(std::unique_ptr<TweenDriver> driver, float duration, const Object* target);

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline vec2 Mix(vec2 a, vec2 b, float t) { return a + (b - a) * t; }
inline vec3 Mix(vec3 a, vec3 b, float t) { return a + (b - a) * t; }
inline vec4 Mix(vec4 a, vec4 b, float t) { return a + (b - a) * t; }
quat Mix(quat a, quat b, float t);  // shortest way

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, vec2> ||
                                   std::is_same_v<T, vec3> || std::is_same_v<T, vec4> ||
                                   std::is_same_v<T, quat>;

template <class T, class Getter, class Setter>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(Getter g, Setter s, T end) : getter_(std::move(g)), setter_(std::move(s)), end_(end) {}
    void Begin() override { from_ = static_cast<T>(getter_()); }
    void Apply(float e) override { setter_(Mix(from_, end_, e)); }

private:
    Getter getter_;
    Setter setter_;
    T from_{};
    T end_;
};
}  // namespace detail

namespace Tweens {

// The generic tween of a float, vec2, vec3, vec4 or quat, the type of endValue (any plain number
// makes a float tween). getter() is read when the tween starts; setter(value) runs on every update.
// target, if given, ties the tween to that object (see above), beside its owner.
template <class Getter, class Setter, class T>
Tween To(Getter getter, Setter setter, T endValue, float duration, const Object* target = nullptr) {
    using V = std::conditional_t<std::is_arithmetic_v<T>, float, T>;
    static_assert(detail::kTweenable<V>, "Tweens::To drives float, vec2, vec3, vec4 or quat");
    return detail::MakeTween(std::make_unique<detail::ValueDriver<V, Getter, Setter>>(
                                 std::move(getter), std::move(setter), static_cast<V>(endValue)),
                             duration, target);
}

// A plain number from `from` to `to`, handed to onValue on every update. No target: it needs an
// owner (the current component, or SetOwner) or Unowned().
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

// Transform tweens (world or local position, one axis of it, rotation to Euler angles the
// shortest way, a look at a world point, local scale, a jump, a path).
Tween Move(Transform& t, vec3 to, float duration);
Tween MoveLocal(Transform& t, vec3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);
Tween Rotate(Transform& t, vec3 eulerDegrees, float duration);
Tween LocalRotate(Transform& t, vec3 eulerDegrees, float duration);
Tween Rotate(Transform& t, quat to, float duration);
Tween LocalRotate(Transform& t, quat to, float duration);
Tween LookAt(Transform& t, vec3 worldPoint, float duration, vec3 up = kUp);
// LockVertical: only the heading turns, the shorter way, to face the point seen from above; a point
// straight above or below leaves the heading as it is.
Tween LookAt(Transform& t, vec3 worldPoint, float duration, LookAxis axis);
Tween Scale(Transform& t, vec3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
// Moves to `to` while hopping `jumps` times, each hop rising `height` above the straight line.
// The ease shapes the progress along the whole jump.
Tween Jump(Transform& t, vec3 to, float height, int jumps, float duration);
Tween LocalJump(Transform& t, vec3 to, float height, int jumps, float duration);
// Through the waypoints in order, starting where the transform is, at even speed along the path.
Tween Path(Transform& t, std::vector<vec3> waypoints, float duration, PathOptions options = {});
Tween LocalPath(Transform& t, std::vector<vec3> waypoints, float duration, PathOptions options = {});

// The point at fraction s (0..1) of the path's length; points[0] is the start. Exposed for tests
// and for drawing paths.
vec3 PathPoint(const std::vector<vec3>& points, float s, PathOptions options = {});

// Every tween of a target. Each returns how many tweens it touched.
int Kill(const Object* target, bool complete = false);
int Kill(const Transform& t, bool complete = false);
int Rewind(const Object* target);
int Rewind(const Transform& t);
int KillAll(bool complete = false);
// Active tweens of a target (all active tweens with nullptr).
int ActiveCount(const Object* target = nullptr);

}  // namespace Tweens

// The engine's list of tweens.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<detail::TweenState> state);
    // Frame step 7.
    void UpdateAll();
    // Targets as ids, so a dead target still matches nothing wrongly.
    int KillTarget(const Object* target, bool complete);
    int RewindTarget(const Object* target);
    int KillAll(bool complete);
    int ActiveCount(const Object* target) const;
    int frame() const;

private:
    Engine& engine_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    int walking_ = 0;
};

}  // namespace rw
