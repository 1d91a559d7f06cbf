/*
 * Plays timed changes of positions, rotations, scales and plain values, one step per frame. A
 * factory in Tweens wraps a driver, and MakeTween puts it in a TweenState shared by the returned
 * handle and the manager's list. UpdateAll then feeds each running state its frame time: Advance
 * waits out the delay, lets the driver read its start values once, turns time into eased progress
 * and applies it. Ending a tween only sets a flag, so callbacks may end tweens, their own
 * included; UpdateAll drops ended states once no walk is running. Target and owner are checked
 * before closures run, as these may point into either.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace rw {

namespace detail {

// Held by the manager's list and by any number of handles. UpdateAll drops the driver and
// callbacks of an ended state, so code that uses the driver must check active() first.
struct TweenState {
    std::unique_ptr<TweenDriver> driver;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool realTime = true;
    int loops = 1;  // < 0: forever
    LoopType loopType = LoopType::Restart;
    // Kept beside the id so that "never had a target" and "its target is destroyed" stay distinct:
    // only the second ends the tween. hasOwner does the same for owner.
    bool hasTarget = false;
    ObjectId target;
    bool hasOwner = false;
    Ref<Component> owner;
    bool unowned = false;  // no owner, on purpose
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    // A double, so that adding small frame times to an endless tween for hours does not lose them
    // to rounding.
    double elapsed = 0;  // seconds played, delay included
    // Set when the tween is made and when it resumes. One made in frame 10 is skipped by that
    // frame's walk and gets its first time step in frame 11.
    int frame = 0;       // its time counts from the frame after this one
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;

    bool active() const { return !killed && !completed; }
    const Object* targetObject() const { return hasTarget ? ObjectRegistry::Find(target) : nullptr; }
    // Active, and neither its target nor its owner is gone (they end it at its next update).
    bool alive() const {
        return active() && !(hasTarget && !ObjectRegistry::Alive(target)) && !(hasOwner && !owner);
    }
    // Neither owner nor target, and not said to be on purpose.
    bool unclaimed() const { return !hasOwner && !hasTarget && !unowned; }
};

// The slerp takes the shorter way round, and glm blends nearly equal rotations linearly, which
// shortens the quaternion; normalizing restores unit length.
quat Mix(quat a, quat b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

}  // namespace detail

namespace {

using detail::TweenState;

int CurrentFrame() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().frameCount : 0;
}

// Runs game code for a tween; a throw ends the tween.
// Runs game code for a tween, as its owner's code; a throw ends the tween.
template <class F>
bool Guard(TweenState& s, const char* what, F&& fn) {
    // The owner comes first: its code runs as that component's, and the target is named only for a
    // tween without an owner.
    const bool ok = s.hasOwner ? Engine::SafeCall(what, s.owner.Get(), std::forward<F>(fn))
                               : Engine::SafeCall(what, s.targetObject(), std::forward<F>(fn));
    if (ok) return true;
    s.killed = true;
    return false;
}

// Lets the driver read its start values, once. This happens after the delay, so a delayed tween
// starts from where the object is by then. The flag is set before the call, so a driver that
// throws is not begun again. Callers check active() afterwards, since the code run here may kill
// the tween.
bool Begin(TweenState& s) {
    if (s.started) return true;
    s.started = true;
    return Guard(s, "tween", [&] { s.driver->Begin(); });
}

// Eased progress at playTime seconds after the delay; finished once every loop has played.
float Progress(const TweenState& s, double playTime, bool& finished) {
    finished = false;
    double loopIndex = 0;
    double fraction = 1;
    if (s.duration > 0) {
        double loops = playTime / s.duration;
        if (s.loops >= 0 && loops >= s.loops) {
            finished = true;
            // The fraction stays 1, so the last frame lands exactly on the end however far time
            // overshot. After an even number of Yoyo loops that end is the start value: 2 loops
            // give index 1, which is backwards, hence 0.
            loopIndex = std::max(s.loops, 1) - 1;
        } else {
            loopIndex = std::floor(loops);
            fraction = loops - loopIndex;
        }
    } else {
        // A zero duration finishes on its first step, even when set to loop forever; the max turns
        // a negative loop count into index 0.
        finished = true;
        loopIndex = std::max(s.loops, 1) - 1;
    }
    const bool backwards = s.loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1;
    float t = static_cast<float>(backwards ? 1 - fraction : fraction);
    return EaseValue(s.ease, t);
}

void Finish(TweenState& s) {
    // Set before the callback, so a Kill or Complete on this same tween from inside OnComplete
    // finds it inactive and does nothing.
    s.completed = true;
    if (s.onComplete) Guard(s, "tween OnComplete", [&] { s.onComplete(); });
}

// A target or owner destroyed since the last update: the closures may point into it, so end
// silently.
bool TargetGone(TweenState& s) {
    // The tween ends when either one is gone, even if the other still lives.
    const bool gone = (s.hasTarget && !ObjectRegistry::Alive(s.target)) || (s.hasOwner && !s.owner);
    if (gone) s.killed = true;
    return gone;
}

// Jumps to the end state, whatever is left of the delay or the loops. A tween that has not started
// reads its start values first, as the driver needs them to place the end. OnUpdate is not called,
// OnComplete is.
void CompleteNow(TweenState& s) {
    if (!s.active() || TargetGone(s)) return;
    if (!Begin(s) || !s.active()) return;
    bool finished = false;
    const double total = s.loops < 0 ? s.duration : static_cast<double>(s.duration) * std::max(s.loops, 1);
    float e = Progress(s, total, finished);
    // An endless tween has no last loop, so it ends at full progress. Without this, Progress would
    // see exactly one duration as the beginning of loop 1 and, for Restart, return the start of
    // the range.
    if (s.loops < 0) e = 1;
    if (!Guard(s, "tween", [&] { s.driver->Apply(e); })) return;
    // The setter just called may have killed this tween, and a killed tween must not report
    // completion.
    if (s.active()) Finish(s);
}

void Advance(TweenState& s, float dt) {
    s.elapsed += dt;
    // Time beyond the delay is kept: a delay of 0.5 with 0.6 elapsed starts the tween 0.1 seconds
    // in.
    if (s.elapsed < s.delay) return;
    if (!Begin(s) || !s.active()) return;
    bool finished = false;
    float e = Progress(s, s.elapsed - s.delay, finished);
    if (!Guard(s, "tween", [&] { s.driver->Apply(e); })) return;
    // Runs after Apply, so the callback sees this frame's value, and before Finish, so the last
    // frame also gets its update.
    if (s.onUpdate && !Guard(s, "tween OnUpdate", [&] { s.onUpdate(); })) return;
    if (finished && s.active()) Finish(s);
}

}  // namespace

// ---------------------------------------------------------------- Tween

Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (state_) state_->realTime = realTime;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // Zero loops would count as finished at time zero, so it is taken as one. Negative counts
        // pass through and mean forever.
        state_->loops = loops == 0 ? 1 : loops;
        state_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (state_) {
        state_->hasTarget = target != nullptr;
        state_->target = target ? target->Id() : ObjectId{};
    }
    return *this;
}
Tween& Tween::SetOwner(const Component* owner) {
    if (state_) {
        // A null owner leaves the tween with none; unless it has a target or Unowned is called,
        // UpdateAll will then refuse it.
        state_->hasOwner = owner != nullptr;
        state_->owner = const_cast<Component*>(owner);
        state_->unowned = false;
    }
    return *this;
}
// Drops the owner but keeps the target, whose destruction still ends the tween.
Tween& Tween::Unowned() {
    if (state_) {
        state_->hasOwner = false;
        state_->owner.Reset();
        state_->unowned = true;
    }
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state_) state_->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

// Only marks the state; the closures live until UpdateAll clears them, so a tween may kill itself
// from its own callback. With complete, the state ends up both completed and killed, and
// IsComplete stays true.
void Tween::Kill(bool complete) {
    if (!state_ || !state_->active()) return;
    if (complete) CompleteNow(*state_);
    state_->killed = true;
}

void Tween::Complete() {
    if (state_) CompleteNow(*state_);
}

void Tween::Rewind() {
    if (!state_ || !state_->active() || TargetGone(*state_)) return;
    TweenState& s = *state_;
    // Progress 0 goes straight to the driver, past the easing, and restores the values read at the
    // start. A tween still in its delay has changed nothing, so there is nothing to restore.
    if (s.started) Guard(s, "tween", [&] { s.driver->Apply(0); });
    // Elapsed time includes the delay, so the delay is waited out again. The start flag stays set:
    // a replay uses the first start values instead of reading new ones.
    s.elapsed = 0;
    s.paused = true;
}

void Tween::Restart() {
    // Rewind leaves the tween paused, which is what lets Play act. An ended tween is not revived.
    Rewind();
    Play();
}

void Tween::Pause() {
    if (state_) state_->paused = true;
}

void Tween::Play() {
    // Acts on a paused tween only. Without this check, a call made each frame before the walk
    // would keep moving the frame mark forward and the tween would never advance.
    if (!state_ || !state_->paused) return;
    state_->paused = false;
    state_->frame = CurrentFrame();
}

// Uses alive(), so a handle reports false as soon as the target or owner is destroyed, before the
// next update has marked the state killed.
bool Tween::IsActive() const { return state_ && state_->alive(); }
bool Tween::IsPlaying() const { return IsActive() && !state_->paused; }
bool Tween::IsComplete() const { return state_ && state_->completed; }
float Tween::duration() const { return state_ ? state_->duration : 0; }
float Tween::elapsed() const { return state_ ? static_cast<float>(state_->elapsed) : 0; }

Tween detail::MakeTween(std::unique_ptr<TweenDriver> driver, float duration, const Object* target) {
    auto s = std::make_shared<TweenState>();
    s->driver = std::move(driver);
    s->duration = std::max(0.0f, duration);
    s->ease = TweenSettings::defaultEase;
    s->realTime = TweenSettings::defaultRealTime;
    s->frame = CurrentFrame();
    Tween tween(s);
    tween.SetTarget(target);
    // The component whose code is running becomes the owner, or none outside a component. The
    // caller's chained setters can still change this, because no time is given to the tween in the
    // frame it is made.
    tween.SetOwner(ComponentScope::Current());
    Engine::Current().tweens().Add(std::move(s));
    return tween;
}

// ---------------------------------------------------------------- manager

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<detail::TweenState> state) { tweens_.push_back(std::move(state)); }

int TweenManager::frame() const { return engine_.time().frameCount; }

void TweenManager::UpdateAll() {
    const TimeState& t = engine_.time();
    // Callbacks can start further walks through KillTarget or KillAll. The count keeps states from
    // being erased until the outermost walk is over, so the indices and references of the outer
    // ones stay valid.
    ++walking_;
    const size_t count = tweens_.size();  // tweens made during the walk start next frame
    for (size_t i = 0; i < count; ++i) {
        // By reference: states are only freed below, after the walk, even if callbacks add tweens.
        TweenState& s = *tweens_[i];
        if (!s.active() || TargetGone(s)) continue;  // a gone target ends it without a word
        if (s.paused || s.frame >= t.frameCount) continue;
        // Checked only after the frame and pause tests, so the code that made the tween has had
        // the rest of that frame to claim it, and a paused one is not refused before it plays.
        if (s.unclaimed()) {
            // Nothing says how long its closures live: refused before they first run.
            s.killed = true;
            Log::Error("A tween with no target was made outside a component and given no owner; it is killed "
                       "(SetOwner, SetTarget or Unowned)");
            continue;
        }
        // A real-time tween ignores the time scale and keeps moving when game time is stopped, as
        // in a pause menu.
        Advance(s, s.realTime ? t.unscaledDeltaTime : t.deltaTime);
    }
    --walking_;
    if (walking_ > 0) return;
    // Free what ended; a handle may still hold the state, so drop its closures now.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) {
        if (s->active()) return false;
        s->driver.reset();
        s->onUpdate = nullptr;
        s->onComplete = nullptr;
        return true;
    });
}

// Ends the target's tweens, paused ones included, and returns how many were still active. Targets
// are compared by id. The count is taken up front, so a tween that an OnComplete makes for the
// same target survives.
int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    int n = 0;
    ++walking_;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since a completion callback may add tweens and so reallocate the
        // list.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (!s->active() || !s->hasTarget || !(s->target == id)) continue;
        if (complete) CompleteNow(*s);
        s->killed = true;
        ++n;
    }
    --walking_;
    return n;
}

int TweenManager::RewindTarget(const Object* target) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (!s->active() || !s->hasTarget || !(s->target == id)) continue;
        // A temporary handle over the same state, to reuse Tween::Rewind. The tweens stay paused
        // until something plays them.
        Tween(s).Rewind();
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    ++walking_;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (!s->active()) continue;
        if (complete) CompleteNow(*s);
        s->killed = true;
        ++n;
    }
    --walking_;
    return n;
}

// A null target counts every live tween. Those whose target or owner is gone are left out even if
// no update has ended them yet.
int TweenManager::ActiveCount(const Object* target) const {
    int n = 0;
    for (auto& s : tweens_) {
        if (!s->alive()) continue;
        if (target && (!s->hasTarget || !(s->target == target->Id()))) continue;
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------- Tweens

namespace {

// Transform tweens hold their object weakly: the target check ends them when it goes, and a
// Complete() on a handle after that finds nothing to set.
struct TransformRef {
    Ref<SceneObject> object;
    explicit TransformRef(Transform& t) : object(&t.sceneObject()) {}
    Transform* get() const { return object ? &object->transform() : nullptr; }
};

vec3 ReadPosition(const TransformRef& r, bool local) {
    Transform* t = r.get();
    if (!t) return vec3(0);
    return local ? t->localPosition() : t->position();
}

void WritePosition(const TransformRef& r, bool local, vec3 p) {
    if (Transform* t = r.get()) {
        if (local) t->SetLocalPosition(p);
        else t->SetPosition(p);
    }
}

// The end is fixed now, but the start is read when the tween begins. The closures hold the object
// weakly, and passing it as target lets Kill and Rewind find the tween.
Tween MovePosition(Transform& t, vec3 to, float duration, bool local) {
    TransformRef r(t);
    return Tweens::To([r, local] { return ReadPosition(r, local); },
                      [r, local](vec3 p) { WritePosition(r, local, p); }, to, duration, &t.sceneObject());
}

Tween MoveAxis(Transform& t, int axis, float to, float duration, bool local) {
    TransformRef r(t);
    return Tweens::To([r, local, axis] { return ReadPosition(r, local)[axis]; },
                      [r, local, axis](float v) {
                          // Because only one component is replaced, a MoveX and a MoveY on the
                          // same object can run together without undoing each other.
                          vec3 p = ReadPosition(r, local);  // the other axes stay live
                          p[axis] = v;
                          WritePosition(r, local, p);
                      },
                      to, duration, &t.sceneObject());
}

Tween RotateTo(Transform& t, quat to, float duration, bool local) {
    TransformRef r(t);
    return Tweens::To(
        [r, local] {
            Transform* x = r.get();
            return x ? (local ? x->localRotation() : x->rotation()) : quat(1, 0, 0, 0);
        },
        [r, local](quat q) {
            if (Transform* x = r.get()) {
                if (local) x->SetLocalRotation(q);
                else x->SetRotation(q);
            }
        },
        to, duration, &t.sceneObject());
}

class LookAtDriver final : public detail::TweenDriver {
public:
    LookAtDriver(Transform& t, vec3 point, vec3 up) : r_(t), point_(point), up_(up) {}
    void Begin() override {
        Transform* t = r_.get();
        if (!t) return;
        from_ = t->rotation();
        // Aimed once, from the position at the start; if the object moves during the tween, the
        // final rotation is not corrected.
        to_ = LookRotation(point_ - t->position(), up_);
    }
    void Apply(float e) override {
        if (Transform* t = r_.get()) t->SetRotation(detail::Mix(from_, to_, e));
    }

private:
    TransformRef r_;
    vec3 point_, up_;
    quat from_{1, 0, 0, 0}, to_{1, 0, 0, 0};
};

// Turns about the world's vertical only: a yaw put in front of the start rotation, growing to the
// turn that faces the point, so pitch and roll never change on the way.
class HeadingDriver final : public detail::TweenDriver {
public:
    HeadingDriver(Transform& t, vec3 point) : r_(t), point_(point) {}
    void Begin() override {
        Transform* t = r_.get();
        if (!t) return;
        from_ = t->rotation();
        turn_ = 0;
        const vec3 d = point_ - t->position();
        // The point is straight above or below, or at the object itself, so it gives no heading
        // and the object does not turn.
        if (d.x * d.x + d.z * d.z < 1e-12f) return;
        const vec3 f = from_ * kForward;
        // An object facing straight up or down has no horizontal forward part to measure, so its
        // heading comes from the Euler angles. Otherwise atan2(x, z) gives 0 degrees along +z and
        // 90 along +x.
        const float heading = f.x * f.x + f.z * f.z < 1e-12f ? QuatToEuler(from_).y
                                                              : glm::degrees(std::atan2(f.x, f.z));
        // Not a plain subtraction: between headings of 170 and -170 that gives -340, nearly a full
        // circle for a gap of 20.
        turn_ = DeltaAngle(heading, glm::degrees(std::atan2(d.x, d.z)));
    }
    void Apply(float e) override {
        // The yaw multiplies from the left, which turns about the world's vertical; from the right
        // it would turn about the object's own tilted axis. Starting from from_ every time keeps
        // rounding from building up.
        if (Transform* t = r_.get()) t->SetRotation(glm::normalize(glm::angleAxis(glm::radians(turn_ * e), kUp) * from_));
    }

private:
    TransformRef r_;
    vec3 point_;
    quat from_{1, 0, 0, 0};
    float turn_ = 0;  // degrees about the vertical
};

class JumpDriver final : public detail::TweenDriver {
public:
    JumpDriver(Transform& t, vec3 to, float height, int jumps, bool local)
        : r_(t), to_(to), height_(height), jumps_(std::max(jumps, 1)), local_(local) {}
    void Begin() override { from_ = ReadPosition(r_, local_); }
    void Apply(float e) override {
        vec3 p = detail::Mix(from_, to_, e);
        // Outside this range only the straight line counts, so progress past 1 does not begin
        // another hop.
        if (e > 0 && e < 1) {
            float x = e * static_cast<float>(jumps_);
            float phase = x - std::floor(x);
            // Peaks at height_ when phase is 0.5. With 2 jumps, progress 0.25 gives phase 0.5, the
            // top of the first hop, and 0.5 gives phase 0, the landing between them.
            p.y += height_ * 4 * phase * (1 - phase);  // one parabola per hop
        }
        WritePosition(r_, local_, p);
    }

private:
    TransformRef r_;
    vec3 to_;
    float height_;
    int jumps_;
    bool local_;
    vec3 from_{0};
};

// A path resampled as a polyline with its running length, for even speed.
struct PathTable {
    std::vector<vec3> points;
    std::vector<float> length;  // length[i]: along the path up to points[i]

    void Build(const std::vector<vec3>& control, PathOptions options) {
        points.clear();
        length.clear();
        if (control.empty()) return;
        // A single point has no segment to curve, so it is copied like a linear path.
        if (options.type == PathType::Linear || control.size() < 2) {
            points = control;
        } else {
            const int steps = std::max(options.resolution, 1);
            const size_t n = control.size();
            points.push_back(control[0]);
            for (size_t i = 0; i + 1 < n; ++i) {
                // A Catmull-Rom curve through all control points. Each segment also needs the
                // point before and after it; at the two ends the end point itself stands in.
                vec3 p0 = control[i == 0 ? 0 : i - 1], p1 = control[i], p2 = control[i + 1];
                vec3 p3 = control[i + 2 < n ? i + 2 : n - 1];
                // Starts at 1 because the previous segment already added the shared point. Three
                // control points at resolution 10 give 1 + 2 * 10 = 21 points.
                for (int k = 1; k <= steps; ++k) {
                    float t = static_cast<float>(k) / static_cast<float>(steps);
                    float t2 = t * t, t3 = t2 * t;
                    points.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                             (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
                }
            }
        }
        length.resize(points.size());
        length[0] = 0;
        for (size_t i = 1; i < points.size(); ++i) length[i] = length[i - 1] + glm::distance(points[i - 1], points[i]);
    }

    // Maps a share of the whole length to a point, which keeps the speed even where points are
    // unevenly spaced. Shares outside 0 to 1 give the end points.
    vec3 At(float s) const {
        if (points.empty()) return vec3(0);
        const float total = length.back();
        if (total <= 0 || s >= 1) return points.back();
        if (s <= 0) return points.front();
        const float d = s * total;
        // Finds the first point beyond d. With lengths 0, 1, 4 and s = 0.5, d is 2, i is 2 and f
        // is (2 - 1) / 3, a third of the way along the second segment. The clamp covers a d that
        // rounding brings up to the total.
        size_t i = static_cast<size_t>(std::upper_bound(length.begin(), length.end(), d) - length.begin());
        i = std::clamp<size_t>(i, 1, points.size() - 1);
        float span = length[i] - length[i - 1];
        float f = span > 0 ? (d - length[i - 1]) / span : 0;
        return points[i - 1] + (points[i] - points[i - 1]) * f;
    }
};

class PathDriver final : public detail::TweenDriver {
public:
    PathDriver(Transform& t, std::vector<vec3> waypoints, PathOptions options, bool local)
        : r_(t), waypoints_(std::move(waypoints)), options_(options), local_(local) {}
    void Begin() override {
        std::vector<vec3> control;
        control.reserve(waypoints_.size() + 1);
        // The current position becomes the first control point, so the path leads from wherever
        // the object is when the tween begins, without a jump.
        control.push_back(ReadPosition(r_, local_));
        control.insert(control.end(), waypoints_.begin(), waypoints_.end());
        table_.Build(control, options_);
    }
    void Apply(float e) override {
        const vec3 p = table_.At(e);
        WritePosition(r_, local_, p);
        if (options_.lookAhead < 0) return;
        // Looks further along by a share of the whole path, capped at its end: 0.05 ahead of 0.97
        // becomes 1.
        const vec3 ahead = table_.At(std::min(e + options_.lookAhead, 1.0f));
        const vec3 dir = ahead - p;
        if (glm::dot(dir, dir) < 1e-10f) return;  // at the end: keep the heading it has
        Transform* t = r_.get();
        if (!t) return;
        // Local paths are in the parent's space, so the heading is too.
        if (local_) t->SetLocalRotation(LookRotation(dir));
        else t->SetRotation(LookRotation(dir));
    }

private:
    TransformRef r_;
    std::vector<vec3> waypoints_;
    PathOptions options_;
    bool local_;
    PathTable table_;
};

}  // namespace

namespace Tweens {

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // There is no object to name as target, so outside a component this tween needs SetOwner,
    // SetTarget or Unowned. An empty onValue is skipped and the tween still runs as a timer.
    return To([from] { return from; }, [fn = std::move(onValue)](float v) { if (fn) fn(v); }, to, duration);
}

Tween Move(Transform& t, vec3 to, float duration) { return MovePosition(t, to, duration, false); }
Tween MoveLocal(Transform& t, vec3 to, float duration) { return MovePosition(t, to, duration, true); }
Tween MoveX(Transform& t, float to, float duration) { return MoveAxis(t, 0, to, duration, false); }
Tween MoveY(Transform& t, float to, float duration) { return MoveAxis(t, 1, to, duration, false); }
Tween MoveZ(Transform& t, float to, float duration) { return MoveAxis(t, 2, to, duration, false); }
Tween LocalMoveX(Transform& t, float to, float duration) { return MoveAxis(t, 0, to, duration, true); }
Tween LocalMoveY(Transform& t, float to, float duration) { return MoveAxis(t, 1, to, duration, true); }
Tween LocalMoveZ(Transform& t, float to, float duration) { return MoveAxis(t, 2, to, duration, true); }

Tween Rotate(Transform& t, vec3 eulerDegrees, float duration) {
    // The angles become a single orientation, so full turns are lost: 370 degrees about an axis
    // aims at the same rotation as 10.
    return RotateTo(t, EulerToQuat(eulerDegrees), duration, false);
}
Tween LocalRotate(Transform& t, vec3 eulerDegrees, float duration) {
    return RotateTo(t, EulerToQuat(eulerDegrees), duration, true);
}
Tween Rotate(Transform& t, quat to, float duration) { return RotateTo(t, to, duration, false); }
Tween LocalRotate(Transform& t, quat to, float duration) { return RotateTo(t, to, duration, true); }

Tween LookAt(Transform& t, vec3 worldPoint, float duration, vec3 up) {
    return detail::MakeTween(std::make_unique<LookAtDriver>(t, worldPoint, up), duration, &t.sceneObject());
}

Tween LookAt(Transform& t, vec3 worldPoint, float duration, LookAxis axis) {
    // Any axis other than Free turns the heading only and leaves pitch and roll alone.
    if (axis == LookAxis::Free) return LookAt(t, worldPoint, duration);
    return detail::MakeTween(std::make_unique<HeadingDriver>(t, worldPoint), duration, &t.sceneObject());
}

Tween Scale(Transform& t, vec3 to, float duration) {
    TransformRef r(t);
    return To([r] { Transform* x = r.get(); return x ? x->localScale() : vec3(1); },
              [r](vec3 s) { if (Transform* x = r.get()) x->SetLocalScale(s); }, to, duration, &t.sceneObject());
}
Tween Scale(Transform& t, float to, float duration) { return Scale(t, vec3(to), duration); }

Tween Jump(Transform& t, vec3 to, float height, int jumps, float duration) {
    return detail::MakeTween(std::make_unique<JumpDriver>(t, to, height, jumps, false), duration, &t.sceneObject());
}
Tween LocalJump(Transform& t, vec3 to, float height, int jumps, float duration) {
    return detail::MakeTween(std::make_unique<JumpDriver>(t, to, height, jumps, true), duration, &t.sceneObject());
}

Tween Path(Transform& t, std::vector<vec3> waypoints, float duration, PathOptions options) {
    return detail::MakeTween(std::make_unique<PathDriver>(t, std::move(waypoints), options, false), duration,
                             &t.sceneObject());
}
Tween LocalPath(Transform& t, std::vector<vec3> waypoints, float duration, PathOptions options) {
    return detail::MakeTween(std::make_unique<PathDriver>(t, std::move(waypoints), options, true), duration,
                             &t.sceneObject());
}

// Builds the whole table on each call. Unlike a path tween it adds no starting position, so to
// follow the same curve the points must begin with the object's start.
vec3 PathPoint(const std::vector<vec3>& points, float s, PathOptions options) {
    PathTable table;
    table.Build(points, options);
    return table.At(s);
}

int Kill(const Object* target, bool complete) { return Engine::Current().tweens().KillTarget(target, complete); }
// Transform tweens are registered under the scene object, so this ends every kind at once: moves,
// turns, scales, jumps and paths.
int Kill(const Transform& t, bool complete) { return Kill(&t.sceneObject(), complete); }
int Rewind(const Object* target) { return Engine::Current().tweens().RewindTarget(target); }
int Rewind(const Transform& t) { return Rewind(&t.sceneObject()); }
int KillAll(bool complete) { return Engine::Current().tweens().KillAll(complete); }
int ActiveCount(const Object* target) { return Engine::Current().tweens().ActiveCount(target); }

}  // namespace Tweens

}  // namespace rw
