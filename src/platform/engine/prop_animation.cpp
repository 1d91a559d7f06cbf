/*
 * Poses a prop's parts from keyed tracks. LateUpdate takes the state name and clip time from the
 * Animator, samples the tracks stored under that name and writes local transforms. No playback
 * time is kept here, so Apply can also be called directly.
 */
#include "platform/engine/prop_animation.h"

#include <algorithm>

#include "platform/engine/animation.h"

namespace rw {

PropKey SamplePropKeys(const std::vector<PropKey>& keys, float time) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // The two returns above keep next off both ends, so next - 1 exists. With keys at 0, 1, 1 and
    // 2, time 1 blends from the second key at 1.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const PropKey& k) { return t < k.time; });
    const PropKey& b = *next;
    const PropKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    PropKey out;
    out.time = time;
    out.position = glm::mix(a.position, b.position, f);
    out.scale = glm::mix(a.scale, b.scale, f);
    // Blending as quaternions takes the short way: yaw 350 to 10 passes through 0, not 180.
    out.euler = QuatToEuler(glm::slerp(EulerToQuat(a.euler), EulerToQuat(b.euler), f));
    return out;
}

void PropAnimation::Awake() {
    if (!animator) animator = GetComponent<Animator>();
}

void PropAnimation::LateUpdate() { Apply(); }

void PropAnimation::Apply() {
    const Animator* a = animator.Get();
    if (!a) return;
    const std::string& state = a->currentState();
    const float time = a->clipTime();
    for (const PropStateTracks& s : states) {
        if (s.state != state) continue;
        for (const PropTrack& track : s.tracks) {
            SceneObject* part = track.part.Get();
            // Sampling an empty track would give the default pose and move the part to its
            // parent's origin.
            if (!part || track.keys.empty()) continue;
            const PropKey k = SamplePropKeys(track.keys, time);
            part->transform().SetLocalPosition(k.position);
            part->transform().SetLocalEulerAngles(k.euler);
            part->transform().SetLocalScale(k.scale);
        }
    }
}

// The returned reference holds only until another track is added to the same state, which may
// reallocate.
PropTrack& PropAnimation::AddTrack(const std::string& state, SceneObject& part, std::vector<PropKey> keys) {
    auto it = std::find_if(states.begin(), states.end(), [&](const PropStateTracks& s) { return s.state == state; });
    if (it == states.end()) {
        states.push_back({state, {}});
        it = states.end() - 1;
    }
    it->tracks.push_back({&part, std::move(keys)});
    return it->tracks.back();
}

}  // namespace rw
