#pragma once
// Skeletal animation: clips (data), the library that loads them, and the Animator component that
// plays the named states of an AnimatorController.
//
// Clip files: every data/anim/*.json holds one clip object, or several as {"clips": [clip, ...]}.
//
//   {
//     "name": "Walking",              string, required, unique across the library
//     "length": 1.0,                  number > 0, seconds, required
//     "loop": true,                   bool, optional (false)
//     "tracks": {                     object, required (may be empty): joint name -> keys
//       "upperLeg.L": [[0, 25, 0, 0], [0.5, -25, 0, 0], [1, 25, 0, 0]]
//     },
//     "root": [[0, 0, 0, 0], [0.25, 0, 0.04, 0]],  optional: offset of the hips, model units
//     "objects": {                    optional: props' parts, by path under the Animator's object
//       "Left": {"position": [[0, -1, 0, 0], [1, -4, 0, 0]], "rotation": [[0, 0, 0, 0]],
//                "scale": [[0, 1, 1, 1], [1, 1, 0.5, 1]]}
//     }
//   }
//
// A key is [time, x, y, z]: time in seconds within [0, length], keys in time order, at least one
// per track; x, y, z are Euler degrees (the engine's order, see math.h) of the joint's rotation
// relative to its rest pose, in its parent's space (for "root": a position offset). A part's
// "position", "rotation" and "scale" are its local ones, absolute (rotation in Euler degrees);
// a part keys any of the three and the others are left alone. Between keys positions and scales
// are interpolated linearly, rotations spherically; before the first key and after the last the
// nearest key holds. A looping clip does not blend its last key into its first: repeat the first
// pose at `length` for a seamless loop. The humanoid's joints are kHumanoidJoints; other models may
// name other joints. A malformed file is refused whole, with a message naming the file, the field
// and what was expected; so is one over kMaxFileBytes or nested more than 8 deep.
//
// Animator: advances in its LateUpdate (frame step 8) by deltaTime (unscaled if unscaledTime)
// x speed x the state's speed; a disabled Animator or an inactive object stands still. One layer:
// the layer argument of Play is accepted for the familiar call shape and otherwise ignored.
// A cross-fade (CrossFade, or a transition with a blend time) changes the state at once and mixes
// only the pose: the state left goes on playing underneath, fading out over the blend time.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

inline constexpr const char* kHumanoidJoints[] = {
    "hips",      "spine",       "chest",       "neck",        "head",        "upperArm.L", "upperArm.R",
    "lowerArm.L", "lowerArm.R", "upperLeg.L", "upperLeg.R", "lowerLeg.L", "lowerLeg.R",
};

struct JointKey {
    float time = 0;
    vec3 euler{0};                 // degrees, as authored
    quat rotation{1, 0, 0, 0};     // the same, as a rotation
};

struct JointTrack {
    std::string joint{};
    std::vector<JointKey> keys{};  // in time order
};

struct RootKey {
    float time = 0;
    vec3 offset{0};
};

// The keyed local position, rotation and scale of one part of a prop.
struct ObjectTrack {
    std::string path{};                // under the animated object; "" is the object itself
    std::vector<RootKey> position{};   // empty: the position is left alone
    std::vector<JointKey> rotation{};  // empty: the rotation is left alone
    std::vector<RootKey> scale{};      // the offset is the local scale; empty: left alone
};

struct AnimationClip {
    std::string name{};
    float length = 1;
    bool loop = false;
    std::vector<JointTrack> tracks{};
    std::vector<RootKey> root{};   // empty: no root motion
    std::vector<ObjectTrack> objects{};

    const JointTrack* FindTrack(std::string_view joint) const;
    // Authoring from code: appends a key (keep times in order).
    AnimationClip& AddKey(std::string_view joint, float time, vec3 eulerDegrees);
    AnimationClip& AddObjectPosition(std::string_view path, float time, vec3 localPosition);
    AnimationClip& AddObjectRotation(std::string_view path, float time, vec3 localEulerDegrees);
    AnimationClip& AddObjectScale(std::string_view path, float time, vec3 localScale);
    // All three at once, for a part whose whole pose the clip owns.
    AnimationClip& AddObjectPose(std::string_view path, float time, vec3 localPosition, vec3 localEulerDegrees,
                                 vec3 localScale = vec3(1));
};

struct JointRotation {
    std::string joint{};
    quat rotation{1, 0, 0, 0};
};

// A sampled pose: one rotation per track of the clip, in track order.
struct ClipPose {
    std::vector<JointRotation> joints{};
    vec3 rootOffset{0};
    const quat* Find(std::string_view joint) const;
};

// The clip's own time for a playing time: wrapped into [0, length) when looping, else clamped.
float ClipTime(const AnimationClip& clip, float time);
// Joint rotations at `time` (seconds; wrapped or clamped as ClipTime). The second form reuses out.
ClipPose SampleClip(const AnimationClip& clip, float time);
void SampleClip(const AnimationClip& clip, float time, ClipPose& out);

class Transform;
// Writes the clip's object tracks at `time` (wrapped or clamped as ClipTime) onto the parts
// found under root.
void ApplyObjectTracks(const AnimationClip& clip, float time, Transform& root);

class AnimationLibrary {
public:
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // The process-wide library: the app loads data/anim into it once; Animators use it unless
    // given another.
    static AnimationLibrary& Shared();

    // Adds a clip, replacing one of the same name.
    void Add(AnimationClip clip);
    const AnimationClip* Find(std::string_view name) const;
    std::vector<std::string> names() const;
    size_t size() const { return clips_.size(); }
    void Clear() { clips_.clear(); ++revision_; }
    // Changes whenever a clip may have come or gone, so a holder of a Find result looks again.
    uint64_t revision() const { return revision_; }

    // Parses one file's text; source names it in messages. Returns "" or the message; a bad file
    // adds nothing.
    std::string LoadJson(std::string_view text, const std::string& source);
    std::string LoadFile(const std::string& path);
    // Every *.json of dir in name order. Messages are logged as errors and returned; a missing
    // directory is one message. Returns the number of clips loaded.
    int LoadDirectory(const std::string& dir, std::vector<std::string>* errors = nullptr);

private:
    std::vector<std::unique_ptr<AnimationClip>> clips_;  // stable addresses for Animators
    uint64_t revision_ = 0;
};

struct AnimatorStateInfo {
    std::string name{};
    float length = 0;              // seconds of the clip at speed 1
    float normalizedTime = 0;      // looping: grows past 1 (whole part = loops done); else 0..1
    bool loop = false;
    float speed = 1;               // the state's own speed
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    float speed = 1;
    bool unscaledTime = false;

    // Enters the controller's default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // The controller of that name in registry (nullptr: AnimatorControllerLibrary::Shared()).
    // An unknown name is a warning and keeps the controller the Animator has. Returns whether
    // it was found.
    bool SetControllerByName(std::string_view name, const AnimatorControllerLibrary* registry = nullptr);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // nullptr: AnimationLibrary::Shared(). The library must outlive the Animator.
    void SetLibrary(const AnimationLibrary* library) { library_ = library; }

    // Plays a state. Without normalizedTime the time is kept if the state is already playing
    // and starts at 0 otherwise; with it, the state (re)starts at that fraction of its length.
    // An unknown state is a warning and changes nothing.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // As Play, fading the pose of the state now playing out over seconds. A fade already under
    // way is dropped: the new one starts from the state now playing.
    void CrossFade(std::string_view state, float seconds, int layer = -1,
                   float normalizedTime = -std::numeric_limits<float>::infinity());
    // The share of the current state in the pose: below 1 while a fade is under way.
    float blendWeight() const;
    // A trigger stays set until a transition from the current state consumes it (at the next
    // advance) or ResetTrigger clears it.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);

    const std::string& currentState() const;
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // Length of a clip that a state of this controller plays; 0 if none does.
    float clipLength(std::string_view clipName) const;
    bool HasState(std::string_view state) const;

    // For the renderer: the clip now playing (nullptr if it has no data) and the time in it.
    const AnimationClip* currentClip() const;
    float clipTime() const;
    bool SamplePose(ClipPose& out) const;

    // Moves the playing time on by seconds of animation (speed factors are applied here).
    void Advance(float seconds);
    void LateUpdate() override;

private:
    const AnimationLibrary& library() const;
    const AnimatorState* state() const;
    float StateLength(const AnimatorState& state) const;
    bool StateLoops(const AnimatorState& state) const;
    const AnimationClip* ClipOf(const AnimatorState& state) const;
    void Enter(const AnimatorState* state, float time, float blend = 0);
    void ConsumeTriggers();
    const AnimatorState* fadingState() const;

    std::shared_ptr<const AnimatorController> controller_;
    const AnimationLibrary* library_ = nullptr;
    int stateIndex_ = -1;
    float time_ = 0;               // seconds into the state, unwrapped
    std::vector<std::string> triggers_;
    // The current state's clip, looked up by name once per state rather than every frame.
    mutable const AnimationClip* clip_ = nullptr;
    mutable const AnimationLibrary* clipLibrary_ = nullptr;  // nullptr: not looked up yet
    mutable uint64_t clipRevision_ = 0;
    // The state being faded out, still advancing: its index, its time, the fade's progress.
    int fromIndex_ = -1;
    float fromTime_ = 0;
    float blendElapsed_ = 0;
    float blendLength_ = 0;
    mutable ClipPose fromPose_;    // scratch for SamplePose
};

}  // namespace rw
