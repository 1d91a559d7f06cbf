#pragma once
// PropAnimation: animation of props that are not characters. Each state of the Animator on the
// same object may key the local position, rotation and scale of some of the prop's parts over
// the state's time; the part's pose is interpolated linearly between keys (rotations
// spherically) and holds at the first and last key. States without keys leave the parts alone,
// so a prop is played by the same Animator calls as a character (Play, SetTrigger, speed).
// Applied in LateUpdate, after the Animator's own advance when both sit on one object.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace rw {

class Animator;

struct PropKey {
    float time = 0;        // seconds into the state, keys in time order
    vec3 position{0};      // local
    vec3 euler{0};         // local, degrees
    vec3 scale{1};         // local
};

struct PropTrack {
    Ref<SceneObject> part;
    std::vector<PropKey> keys;
};

struct PropStateTracks {
    std::string state;
    std::vector<PropTrack> tracks;
};

// The pose of a track at a time (held before the first key and after the last).
PropKey SamplePropKeys(const std::vector<PropKey>& keys, float time);

class PropAnimation : public Component {
public:
    Ref<Animator> animator;  // the Animator on the same object when not set
    std::vector<PropStateTracks> states;

    void Awake() override;
    void LateUpdate() override;
    // Poses the parts for the Animator's state and time now.
    void Apply();
    // Adds (or extends) the tracks of a state; returns the new track.
    PropTrack& AddTrack(const std::string& state, SceneObject& part, std::vector<PropKey> keys);
};

}  // namespace rw
