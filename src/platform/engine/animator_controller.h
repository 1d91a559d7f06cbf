#pragma once
// Animator controllers: the states, triggers and transitions a model's Animator plays, built in
// code or read from data/anim/controllers/*.json, and the registry that hands them out by name.
//
// Controller files hold one controller each:
//
//   {
//     "name": "Player",                 string, required, unique across the registry
//     "default": "Idle",                string, optional: the state entered first (else the first state)
//     "states": [                       non-empty array, required
//       {"name": "Idle"},               name: non-empty, unique in the file
//       {"name": "Hop", "clip": "Jump", "speed": 1.5, "loop": false}
//     ],                                clip: string, optional (the state's own name); speed: number >= 0
//                                       (1); loop: bool, optional (the clip's own flag); length: number
//                                       > 0, optional, a state with no clip data
//     "triggers": ["Kick"],             array of unique non-empty strings, optional
//     "transitions": [                  array, optional; for a trigger the first that matches wins
//       {"from": "Hop", "atEnd": true, "to": "Idle", "blend": 0.2},
//       {"from": "*", "trigger": "Kick", "to": "Hop"}
//     ]
//   }
//
// A transition goes from a state ("*" or no "from": any state, trigger transitions only) to a
// state, either on a trigger of "triggers" or at the end of the clip ("atEnd": true, one per
// state; a looping state ends after its first pass). "blend" is a cross-fade in seconds (>= 0,
// default 0). Unknown fields are refused, so a misspelt one is not
// silently ignored. A malformed file is refused whole, with a message naming the file, the field
// path and what was expected; so is one over kMaxFileBytes or nested more than 8 deep.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class AnimationLibrary;

struct AnimatorState {
    std::string name{};
    std::string clip{};            // empty: a clip of the state's own name
    float speed = 1;
    std::optional<bool> loop{};    // unset: the clip's own flag
    std::string next{};            // at the end of the clip go on to this state (exit transition)
    float length = 0;              // > 0 overrides the clip's length (a state with no clip data)
    float nextBlend = 0;           // seconds of cross-fade into next

    const std::string& clipName() const { return clip.empty() ? name : clip; }
};

struct AnimatorTransition {
    std::string trigger{};
    std::string from{};            // empty: from any state
    std::string to{};
    float blend = 0;               // seconds of cross-fade
};

// The asset: states and trigger transitions, shared by every Animator that plays it.
struct AnimatorController {
    std::string name{};
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};  // the first that matches wins
    std::string defaultState{};                     // empty: the first state
    std::vector<std::string> triggers{};            // declared triggers (files); transitions' own count too

    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddTransition(AnimatorTransition transition);
    const AnimatorState* FindState(std::string_view name) const;
    bool HasTrigger(std::string_view trigger) const;
};

// Parses one controller file's text into out; source names it in messages. Returns "" or the
// message (out is then unchanged).
std::string ParseAnimatorController(std::string_view text, const std::string& source, AnimatorController& out);

class AnimatorControllerLibrary {
public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    // The process-wide registry: the app loads data/anim/controllers into it once; Animators
    // look names up there unless given another.
    static AnimatorControllerLibrary& Shared();

    // Adds a controller, replacing one of the same name (Animators playing the old one keep it).
    void Add(std::shared_ptr<const AnimatorController> controller);
    std::shared_ptr<const AnimatorController> Find(std::string_view name) const;
    std::vector<std::string> names() const;
    size_t size() const { return controllers_.size(); }
    void Clear() { controllers_.clear(); }

    // One file's text; "" or the message, and a bad file adds nothing.
    std::string LoadJson(std::string_view text, const std::string& source);
    std::string LoadFile(const std::filesystem::path& path);
    // Every *.json of dir in name order; a name already given by another file of dir is refused.
    // Messages are logged as errors and returned; a missing directory is one message. Returns
    // the number of controllers loaded.
    int LoadDirectory(const std::filesystem::path& dir, std::vector<std::string>* errors = nullptr);

    // One message per state whose clip the library lacks (a state with its own length needs none).
    std::vector<std::string> MissingClips(const AnimationLibrary& clips) const;

private:
    std::vector<std::shared_ptr<const AnimatorController>> controllers_;
};

// What the start of the game loads.
struct AnimationContent {
    int clips = 0;
    int controllers = 0;
    std::vector<std::string> errors;    // bad or missing files (logged as errors)
    std::vector<std::string> warnings;  // states without a clip (logged as warnings)
};

// Loads every clip of contentDir/anim into AnimationLibrary::Shared() and every controller of
// contentDir/anim/controllers into AnimatorControllerLibrary::Shared(), then checks that each
// controller's clips exist.
AnimationContent LoadAnimationContent(const std::filesystem::path& contentDir);

}  // namespace rw
