// Animation clips: a clip file through AnimationLibrary::LoadJson, then every clip it added
// sampled the way the renderer samples it.
// links: rw_engine
// seeds: data/anim/*.json
// max_len: 16384
// dict: fuzz/json.dict
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/engine/animation.h"

namespace {

bool Finite(const rw::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// What the file format promises of a clip that loaded.
void Check(const rw::AnimationClip& clip) {
    if (clip.name.empty() || !std::isfinite(clip.length) || !(clip.length > 0)) std::abort();
    for (const auto& track : clip.tracks) {
        if (track.keys.empty()) std::abort();
        for (const auto& key : track.keys) {
            if (!(key.time >= 0 && key.time <= clip.length) || !Finite(key.rotation)) std::abort();
        }
    }
    for (float t : {-1.0f, 0.0f, clip.length * 0.37f, clip.length, clip.length * 3.5f}) {
        const float clipTime = rw::ClipTime(clip, t);
        if (!(clipTime >= 0 && clipTime <= clip.length)) std::abort();
        const rw::ClipPose pose = rw::SampleClip(clip, t);
        if (pose.joints.size() != clip.tracks.size()) std::abort();
        for (const auto& joint : pose.joints) {
            if (!Finite(joint.rotation)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rw::AnimationLibrary library;
    const std::string error = library.LoadJson(rw::fuzz::Text(data, size), "fuzz.json");
    if (!error.empty() && library.size() != 0) std::abort();  // a bad file adds nothing
    for (const std::string& name : library.names()) Check(*library.Find(name));
    return 0;
}
