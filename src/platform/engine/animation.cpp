/*
 * Plays keyframed clips: JSON text becomes clips, a library holds them by name, and an animator
 * picks a clip and a time in it, from which joint rotations, a root offset and part transforms are
 * sampled. Sampling relies on keys being in time order, which the reader enforces and code that
 * appends keys must keep. Each frame LateUpdate advances the playing state, takes triggers and
 * follow-on states, then writes object tracks; SamplePose gives the joint pose on request, mixed
 * with the state being faded out. Clips sit at stable addresses, and the library's revision tells
 * animators when a remembered clip pointer must be looked up again.
 */
#include "platform/engine/animation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/engine/content_json.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace rw {

// ---------------------------------------------------------------- clips

const JointTrack* AnimationClip::FindTrack(std::string_view joint) const {
    for (const auto& t : tracks) {
        if (t.joint == joint) return &t;
    }
    return nullptr;
}

// Finds the joint's track or creates it, then appends without sorting: a key added out of time
// order breaks the binary search in KeyAfter. The quaternion is worked out here once so that
// sampling never converts Euler angles.
AnimationClip& AnimationClip::AddKey(std::string_view joint, float time, vec3 eulerDegrees) {
    JointTrack* track = nullptr;
    for (auto& t : tracks) {
        if (t.joint == joint) track = &t;
    }
    if (!track) {
        tracks.push_back(JointTrack{std::string(joint), {}});
        track = &tracks.back();
    }
    track->keys.push_back(JointKey{time, eulerDegrees, EulerToQuat(eulerDegrees)});
    return *this;
}

namespace {
// Returns the track for path, adding an empty one if there is none. The reference points into the
// vector, so it holds only until the next track is added; callers use it at once.
ObjectTrack& ObjectTrackOf(std::vector<ObjectTrack>& objects, std::string_view path) {
    for (auto& o : objects) {
        if (o.path == path) return o;
    }
    objects.push_back(ObjectTrack{std::string(path), {}, {}, {}});
    return objects.back();
}
}  // namespace

AnimationClip& AnimationClip::AddObjectPosition(std::string_view path, float time, vec3 localPosition) {
    ObjectTrackOf(objects, path).position.push_back(RootKey{time, localPosition});
    return *this;
}

AnimationClip& AnimationClip::AddObjectRotation(std::string_view path, float time, vec3 localEulerDegrees) {
    ObjectTrackOf(objects, path).rotation.push_back(JointKey{time, localEulerDegrees, EulerToQuat(localEulerDegrees)});
    return *this;
}

AnimationClip& AnimationClip::AddObjectScale(std::string_view path, float time, vec3 localScale) {
    ObjectTrackOf(objects, path).scale.push_back(RootKey{time, localScale});
    return *this;
}

// Puts one key at the same time in all three channels, so none of them is left out when
// ApplyObjectTracks skips empty ones.
AnimationClip& AnimationClip::AddObjectPose(std::string_view path, float time, vec3 localPosition,
                                            vec3 localEulerDegrees, vec3 localScale) {
    return AddObjectPosition(path, time, localPosition)
        .AddObjectRotation(path, time, localEulerDegrees)
        .AddObjectScale(path, time, localScale);
}

const quat* ClipPose::Find(std::string_view joint) const {
    for (const auto& j : joints) {
        if (j.joint == joint) return &j.rotation;
    }
    return nullptr;
}

namespace {

// Maps a playing time into the clip. With length 2, a time of 5 becomes 1 when looping and 2 when
// not; -0.5 becomes 1.5 or 0. A length of zero or less gives 0, which also keeps fmod from
// dividing by zero.
float WrapOrClamp(float time, float length, bool loop) {
    if (!(length > 0)) return 0;
    if (!loop) return std::clamp(time, 0.0f, length);
    float t = std::fmod(time, length);
    return t < 0 ? t + length : t;
}

// Index of the first key after time, so keys[i-1] <= time < keys[i].
template <class Key>
size_t KeyAfter(const std::vector<Key>& keys, float time) {
    // upper_bound needs sorted keys. With keys at 0, 0.5 and 1, time 0.5 gives index 2, so the key
    // at 0.5 is the left neighbour. Of two keys at the same time the later one wins from that
    // moment on, which makes a jump.
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
        keys.begin());
}

// Rotation at a time: the first or last key outside the keyed range, a spherical blend between the
// two neighbours inside it. No keys gives the identity, which for a joint is its rest pose.
quat SampleKeys(const std::vector<JointKey>& keys, float time) {
    if (keys.empty()) return quat(1, 0, 0, 0);
    size_t i = KeyAfter(keys, time);
    if (i == 0) return keys.front().rotation;
    if (i == keys.size()) return keys.back().rotation;
    const JointKey& a = keys[i - 1];
    const JointKey& b = keys[i];
    float span = b.time - a.time;
    // The fraction of the way from a to b: keys at 0 and 0.5 sampled at 0.125 give 0.25.
    float f = span > 0 ? (time - a.time) / span : 1;
    return glm::normalize(glm::slerp(a.rotation, b.rotation, f));
}

quat SampleTrack(const JointTrack& track, float time) { return SampleKeys(track.keys, time); }

// The linear counterpart of SampleKeys, used for root offsets and for the positions and scales of
// parts. No keys gives zero, which suits an offset but not a scale, so ApplyObjectTracks checks
// for empty channels before calling it.
vec3 SampleRoot(const std::vector<RootKey>& keys, float time) {
    if (keys.empty()) return vec3(0);
    size_t i = KeyAfter(keys, time);
    if (i == 0) return keys.front().offset;
    if (i == keys.size()) return keys.back().offset;
    const RootKey& a = keys[i - 1];
    const RootKey& b = keys[i];
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1;
    return a.offset + (b.offset - a.offset) * f;
}

// clipTime already wrapped or clamped.
void SampleAt(const AnimationClip& clip, float clipTime, ClipPose& out) {
    // out may still hold another clip's pose, so it is resized and each joint name is written
    // again along with its rotation. Reusing the vector avoids a fresh allocation when the track
    // count does not grow.
    out.joints.resize(clip.tracks.size());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        out.joints[i].joint = clip.tracks[i].joint;
        out.joints[i].rotation = SampleTrack(clip.tracks[i], clipTime);
    }
    out.rootOffset = SampleRoot(clip.root, clipTime);
}

// out = from mixed into out by weight w of out; a joint one pose lacks stands at rest there.
void MixFrom(const ClipPose& from, float w, ClipPose& out) {
    const quat rest(1, 0, 0, 0);
    // Joints already in out go first. Were the second loop to run before this one, the joints it
    // appends would be mixed a second time. With w = 0.25 a joint ends a quarter of the way from
    // its old rotation to its new one.
    for (auto& j : out.joints) {
        const quat* f = from.Find(j.joint);
        j.rotation = glm::normalize(glm::slerp(f ? *f : rest, j.rotation, w));
    }
    // Joints that only the old pose has turn toward rest as w nears 1, instead of snapping there
    // when the fade ends. They are appended to out, so from and out must be different objects.
    for (const auto& j : from.joints) {
        if (!out.Find(j.joint)) out.joints.push_back(JointRotation{j.joint, glm::normalize(glm::slerp(j.rotation, rest, w))});
    }
    out.rootOffset = glm::mix(from.rootOffset, out.rootOffset, w);
}

}  // namespace

float ClipTime(const AnimationClip& clip, float time) { return WrapOrClamp(time, clip.length, clip.loop); }

void SampleClip(const AnimationClip& clip, float time, ClipPose& out) { SampleAt(clip, ClipTime(clip, time), out); }

void ApplyObjectTracks(const AnimationClip& clip, float time, Transform& root) {
    if (clip.objects.empty()) return;
    const float t = ClipTime(clip, time);
    for (const auto& o : clip.objects) {
        // An empty path or "." means the animated object itself; other paths are looked up below
        // it. A path that finds nothing is skipped quietly, so a clip can name parts that a model
        // lacks.
        Transform* part = o.path.empty() || o.path == "." ? &root : root.Find(o.path);
        if (!part) continue;
        // Each channel is written only if it has keys. Without these checks a part with only
        // rotation keys would be moved to the origin and scaled to zero by SampleRoot's empty
        // result.
        if (!o.position.empty()) part->SetLocalPosition(SampleRoot(o.position, t));
        if (!o.rotation.empty()) part->SetLocalRotation(SampleKeys(o.rotation, t));
        if (!o.scale.empty()) part->SetLocalScale(SampleRoot(o.scale, t));
    }
}

ClipPose SampleClip(const AnimationClip& clip, float time) {
    ClipPose pose;
    SampleClip(clip, time, pose);
    return pose;
}

// ---------------------------------------------------------------- loading

namespace {

using json = Json;

// Clip files are small (a few kilobytes); a clip is an object of tracks of keys.
const ContentJsonLimits kClipLimits{AnimationLibrary::kMaxFileBytes, 8};

// Reads one file's clips; the first fault found becomes the message.
class ClipReader {
public:
    explicit ClipReader(const std::string& source) : source_(source) {}

    // Keeps the first message and drops later ones. It always returns false so that a check can
    // report and leave in one statement, passing the failure up through the callers.
    bool Fail(const std::string& field, const std::string& expected) {
        if (error_.empty()) error_ = source_ + ": field \"" + field + "\": expected " + expected;
        return false;
    }
    const std::string& error() const { return error_; }

    // Accepts either form of file: without a "clips" field the whole document is read as one clip.
    // After a failure out may already hold the clips read before it, so callers must use it only
    // on success.
    bool ReadDocument(const json& doc, std::vector<AnimationClip>& out) {
        if (!doc.is_object()) return Fail("(top level)", "an object: one clip, or {\"clips\": [...]}");
        if (!doc.contains("clips")) {
            AnimationClip clip;
            if (!ReadClip(doc, "", clip)) return false;
            out.push_back(std::move(clip));
            return true;
        }
        const json& clips = doc["clips"];
        if (!clips.is_array() || clips.empty()) return Fail("clips", "a non-empty array of clip objects");
        for (size_t i = 0; i < clips.size(); ++i) {
            AnimationClip clip;
            // The prefix ends in a dot so that field names can be appended to it, giving messages
            // such as "clips[2].length".
            if (!ReadClip(clips[i], "clips[" + std::to_string(i) + "].", clip)) return false;
            // Within one file a repeated name is an error; otherwise Add would let the later clip
            // silently replace the earlier one.
            for (const auto& other : out) {
                if (other.name == clip.name) {
                    return Fail("clips[" + std::to_string(i) + "].name", "a name not used before in the file");
                }
            }
            out.push_back(std::move(clip));
        }
        return true;
    }

private:
    bool ReadClip(const json& j, const std::string& at, AnimationClip& clip) {
        // The prefix names the clip itself once its trailing dot is cut: "clips[2]." becomes
        // "clips[2]".
        if (!j.is_object()) return Fail(at.empty() ? "(top level)" : at.substr(0, at.size() - 1), "a clip object");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            return Fail(at + "name", "a non-empty string");
        }
        clip.name = j["name"].get<std::string>();
        // Checked as the float it is kept in: 1e300 would be infinite, 1e-50 zero.
        const double length = j.contains("length") && j["length"].is_number() ? j["length"].get<double>() : 0;
        // A missing or non-numeric length arrives here as 0 and is refused with the same message.
        // Later code can therefore count on a finite, positive length in a loaded clip.
        if (!(length > 0 && length <= std::numeric_limits<float>::max() && static_cast<float>(length) > 0)) {
            return Fail(at + "length", "a number of seconds above 0");
        }
        clip.length = static_cast<float>(length);
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return Fail(at + "loop", "true or false");
            clip.loop = j["loop"].get<bool>();
        }
        if (!j.contains("tracks") || !j["tracks"].is_object()) {
            return Fail(at + "tracks", "an object of joint name -> keys");
        }
        for (const auto& [joint, keys] : j["tracks"].items()) {
            const std::string field = at + "tracks." + joint;
            if (joint.empty()) return Fail(field, "a joint name");
            if (!keys.is_array() || keys.empty()) return Fail(field, "a non-empty array of keys [time, x, y, z]");
            JointTrack track{joint, {}};
            for (size_t k = 0; k < keys.size(); ++k) {
                float time = 0;
                vec3 v{0};
                // The time of the key before this one, or 0 for the first; ReadKey refuses a time
                // below it. Equal times are allowed and make a jump.
                const float before = track.keys.empty() ? 0 : track.keys.back().time;
                if (!ReadKey(keys[k], field + "[" + std::to_string(k) + "]", clip.length, before, time, v)) {
                    return false;
                }
                track.keys.push_back(JointKey{time, v, EulerToQuat(v)});
            }
            clip.tracks.push_back(std::move(track));
        }
        if (j.contains("root")) {
            const json& keys = j["root"];
            // Unlike a joint's keys, the root array may be empty, which is the same as leaving it
            // out.
            if (!keys.is_array()) return Fail(at + "root", "an array of keys [time, x, y, z]");
            for (size_t k = 0; k < keys.size(); ++k) {
                float time = 0;
                vec3 v{0};
                const float before = clip.root.empty() ? 0 : clip.root.back().time;
                if (!ReadKey(keys[k], at + "root[" + std::to_string(k) + "]", clip.length, before, time, v)) {
                    return false;
                }
                clip.root.push_back(RootKey{time, v});
            }
        }
        if (j.contains("objects")) {
            const json& objects = j["objects"];
            if (!objects.is_object()) {
                return Fail(at + "objects", "an object of part path -> {position, rotation, scale}");
            }
            for (const auto& [path, part] : objects.items()) {
                const std::string field = at + "objects." + path;
                const char* const expected = "an object with \"position\", \"rotation\" and/or \"scale\" keys";
                if (!part.is_object()) return Fail(field, expected);
                ObjectTrack track{path, {}, {}, {}};
                for (const auto& [name, keys] : part.items()) {
                    const bool isRotation = name == "rotation";
                    // Points at the channel that takes plain vectors. It is null for "rotation",
                    // whose keys also need a quaternion, and for an unknown name, which the next
                    // check refuses.
                    std::vector<RootKey>* vectors = name == "position" ? &track.position
                                                    : name == "scale"  ? &track.scale
                                                                       : nullptr;
                    if (!vectors && !isRotation) {
                        return Fail(field + "." + name, "\"position\", \"rotation\" or \"scale\"");
                    }
                    if (!keys.is_array() || keys.empty()) {
                        return Fail(field + "." + name, "a non-empty array of keys [time, x, y, z]");
                    }
                    for (size_t k = 0; k < keys.size(); ++k) {
                        float time = 0;
                        vec3 v{0};
                        float before = 0;
                        // At most one of these two applies, as vectors is null exactly when the
                        // channel is the rotation.
                        if (vectors && !vectors->empty()) before = vectors->back().time;
                        if (isRotation && !track.rotation.empty()) before = track.rotation.back().time;
                        if (!ReadKey(keys[k], field + "." + name + "[" + std::to_string(k) + "]", clip.length, before,
                                     time, v)) {
                            return false;
                        }
                        if (vectors) vectors->push_back(RootKey{time, v});
                        else track.rotation.push_back(JointKey{time, v, EulerToQuat(v)});
                    }
                }
                // Reached with all three empty when the part is an empty object: a part must key
                // at least one channel.
                if (track.position.empty() && track.rotation.empty() && track.scale.empty()) {
                    return Fail(field, expected);
                }
                clip.objects.push_back(std::move(track));
            }
        }
        return true;
    }

    // Reads one [time, x, y, z] key into time and v. The checks run in order: shape, range, order
    // against before, then finite values. time and v may have been written even when it fails.
    bool ReadKey(const json& key, const std::string& field, float length, float before, float& time, vec3& v) {
        if (!key.is_array() || key.size() != 4 ||
            !std::all_of(key.begin(), key.end(), [](const json& n) { return n.is_number(); })) {
            return Fail(field, "an array of 4 numbers [time, x, y, z]");
        }
        time = key[0].get<float>();
        constexpr float slack = 1e-4f;  // authored times are rounded
        // Written as a negated test so that a time that compares false with everything is refused
        // too. For a clip of length 1, a last key at 1.00005 passes and is stored as 1 by the
        // clamp below.
        if (!(time >= -slack && time <= length + slack)) {
            std::ostringstream range;
            range << "a time within 0.." << length << " s, got " << time;
            return Fail(field, range.str());
        }
        if (time < before) return Fail(field, "keys in time order");
        time = std::clamp(time, 0.0f, length);
        v = vec3(key[1].get<float>(), key[2].get<float>(), key[3].get<float>());
        // A number too large for a float becomes infinite, and one such value would spoil every
        // pose blended from the key.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return Fail(field, "finite numbers");
        return true;
    }

    // A reference, not a copy: the string passed to the constructor must outlive the reader.
    // ParseClips keeps it alive for the whole read.
    const std::string& source_;
    std::string error_;
};

// Turns text into clips without touching the library, so callers can refuse a file before anything
// is added. On failure error is set and out is not to be used.
bool ParseClips(std::string_view text, const std::string& source, std::vector<AnimationClip>& out,
                std::string& error) {
    std::optional<json> doc = ParseContentJson(text, source, kClipLimits, error);
    if (!doc) return false;
    ClipReader reader(source);
    if (!reader.ReadDocument(*doc, out)) {
        error = reader.error();
        return false;
    }
    return true;
}

}  // namespace

// Built on the first call and kept until the program ends, so its address can be held.
AnimationLibrary& AnimationLibrary::Shared() {
    static AnimationLibrary library;
    return library;
}

// A replaced clip keeps its place and the revision stays as it was, since pointers to it remain
// good. A new name raises the revision, so an animator that earlier found no such clip looks
// again.
void AnimationLibrary::Add(AnimationClip clip) {
    for (auto& c : clips_) {
        if (c->name == clip.name) {
            *c = std::move(clip);  // same address: Animators holding it see the new data
            return;
        }
    }
    clips_.push_back(std::make_unique<AnimationClip>(std::move(clip)));
    ++revision_;
}

// The pointer stays valid while other clips are added or replaced, because each clip has its own
// allocation. Clear ends its life; a holder notices by comparing revisions.
const AnimationClip* AnimationLibrary::Find(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

std::vector<std::string> AnimationLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& c : clips_) out.push_back(c->name);
    return out;
}

// All clips are parsed before the first Add, so a fault in the last one leaves the library
// unchanged.
std::string AnimationLibrary::LoadJson(std::string_view text, const std::string& source) {
    std::vector<AnimationClip> clips;
    std::string error;
    if (!ParseClips(text, source, clips, error)) return error;
    for (auto& c : clips) Add(std::move(c));
    return {};
}

std::string AnimationLibrary::LoadFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = ReadContentFile(path, kClipLimits, error);
    return text ? LoadJson(*text, path) : error;
}

// Loads in two passes: list and sort the files, then parse each one. A bad file adds a message and
// is skipped while the rest still load.
int AnimationLibrary::LoadDirectory(const std::string& dir, std::vector<std::string>* errors) {
    std::vector<std::string> messages;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code forms report a missing or unreadable directory through ec instead of
    // throwing. Subdirectories are not entered.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) messages.push_back(dir + ": expected a directory of clip files (" + ec.message() + ")");
    // Directory order is unspecified. Sorting makes the outcome repeatable when two files use the
    // same name: the file that sorts first keeps it.
    std::sort(files.begin(), files.end());

    int loaded = 0;
    std::map<std::string, std::string> seen;  // clip name -> file, within this load
    for (const auto& file : files) {
        const std::string path = file.string();
        std::vector<AnimationClip> clips;
        std::string error;
        std::optional<std::string> text = ReadContentFile(file, kClipLimits, error);
        if (!text) {
            messages.push_back(error);
            continue;
        }
        if (!ParseClips(*text, path, clips, error)) {
            messages.push_back(error);
            continue;
        }
        bool clash = false;
        // All names are checked before any clip is added, so a file with one clashing name adds
        // none of its clips. Only names from this call count; a clip that was in the library
        // before is replaced.
        for (const auto& c : clips) {
            auto it = seen.find(c.name);
            if (it != seen.end()) {
                messages.push_back(path + ": field \"name\": expected a clip name not used by another file, \"" +
                                   c.name + "\" is in " + it->second);
                clash = true;
                break;
            }
        }
        if (clash) continue;
        for (auto& c : clips) {
            // Recorded only once the file is accepted, so a refused file does not reserve its
            // names.
            seen[c.name] = path;
            Add(std::move(c));
            ++loaded;
        }
    }
    for (const auto& m : messages) Log::Error(m);
    if (errors) errors->insert(errors->end(), messages.begin(), messages.end());
    return loaded;
}

// ---------------------------------------------------------------- Animator

const AnimationLibrary& Animator::library() const { return library_ ? *library_ : AnimationLibrary::Shared(); }

// The current state, or nullptr without a controller or before a state was entered. It points into
// the controller's own list, so other methods can compare addresses to ask whether a state is the
// current one.
const AnimatorState* Animator::state() const {
    if (!controller_ || stateIndex_ < 0 || static_cast<size_t>(stateIndex_) >= controller_->states.size()) {
        return nullptr;
    }
    return &controller_->states[static_cast<size_t>(stateIndex_)];
}

const AnimationClip* Animator::ClipOf(const AnimatorState& s) const {
    const AnimationLibrary& lib = library();
    // Only the current state's clip is cached; another state is looked up by name each time and
    // leaves the cache alone.
    if (&s != state()) return lib.Find(s.clipName());
    // A missing clip is cached as nullptr too, so its name is not searched for every frame. A new
    // library, a changed revision or a state change through Enter forces a fresh lookup.
    if (clipLibrary_ != &lib || clipRevision_ != lib.revision()) {
        clip_ = lib.Find(s.clipName());
        clipLibrary_ = &lib;
        clipRevision_ = lib.revision();
    }
    return clip_;
}

// The state's own length, if above 0, overrides the clip's. A state with neither has length 0,
// which Advance treats as finished at once.
float Animator::StateLength(const AnimatorState& s) const {
    if (s.length > 0) return s.length;
    const AnimationClip* clip = ClipOf(s);
    return clip ? clip->length : 0;
}

bool Animator::StateLoops(const AnimatorState& s) const {
    if (s.loop) return *s.loop;
    const AnimationClip* clip = ClipOf(s);
    return clip && clip->loop;
}

// Triggers, fade and time belong to the old controller and are cleared first: the indices would
// otherwise point into the wrong state list. With stateIndex_ at -1 the first Enter has nothing to
// fade from.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    triggers_.clear();
    stateIndex_ = -1;
    fromIndex_ = -1;
    clipLibrary_ = nullptr;
    time_ = 0;
    if (!controller_ || controller_->states.empty()) return;
    const AnimatorState* first = controller_->defaultState.empty() ? nullptr
                                                                   : controller_->FindState(controller_->defaultState);
    // An empty or unknown default falls back to the first state in the list.
    Enter(first ? first : &controller_->states.front(), 0);
}

bool Animator::SetControllerByName(std::string_view name, const AnimatorControllerLibrary* registry) {
    auto controller = (registry ? *registry : AnimatorControllerLibrary::Shared()).Find(name);
    if (!controller) {
        Log::Warning("Animator on \"" + this->name() + "\": no animator controller \"" + std::string(name) + "\"");
        return false;
    }
    SetController(std::move(controller));
    return true;
}

// Makes s the current state at once; only the pose fades. s must point into controller_->states,
// because its index is worked out from its address.
void Animator::Enter(const AnimatorState* s, float time, float blend) {
    fromIndex_ = -1;
    if (blend > 0 && stateIndex_ >= 0) {
        // The old state's index and time are saved before they are overwritten below. Any earlier
        // fade has just been dropped, so at most two states are ever mixed.
        fromIndex_ = stateIndex_;
        fromTime_ = time_;
        blendElapsed_ = 0;
        blendLength_ = blend;
    }
    stateIndex_ = static_cast<int>(s - controller_->states.data());
    time_ = time;
    clipLibrary_ = nullptr;
}

const AnimatorState* Animator::fadingState() const {
    if (!controller_ || fromIndex_ < 0 || static_cast<size_t>(fromIndex_) >= controller_->states.size()) return nullptr;
    return &controller_->states[static_cast<size_t>(fromIndex_)];
}

// 1 when no fade is running, so the pose is wholly the current state's. A fade of 0.4 s that is
// 0.1 s old gives 0.25.
float Animator::blendWeight() const {
    if (!fadingState() || !(blendLength_ > 0)) return 1;
    return std::clamp(blendElapsed_ / blendLength_, 0.0f, 1.0f);
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) { CrossFade(name, 0, layer, normalizedTime); }

void Animator::CrossFade(std::string_view name, float seconds, int, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(name) : nullptr;
    if (!s) {
        Log::Warning("Animator on \"" + this->name() + "\": no state \"" + std::string(name) + "\" to play");
        return;
    }
    // The default of minus infinity stands for "no time given", which leaves every finite value
    // usable, 0 included.
    const bool timeGiven = std::isfinite(normalizedTime);
    // Returning here also leaves a running fade alone, so a caller may ask for the same state
    // every frame.
    if (s == state() && !timeGiven) return;  // already playing: keep its time
    // The fraction is of the target state's length: 0.5 of a 2 s state starts it at 1 s.
    Enter(s, timeGiven ? normalizedTime * StateLength(*s) : 0, seconds);
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!controller_ || !controller_->HasTrigger(trigger)) {
        Log::Warning("Animator on \"" + name() + "\": no trigger \"" + std::string(trigger) + "\"");
        return;
    }
    // Stored once however often it is set, so two calls before the next advance cause a single
    // transition.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(triggers_, std::string(trigger)); }

// Takes the first transition in list order that fits the current state and has its trigger set; an
// empty from fits any state. Triggers that match nothing stay set for a later state. controller_
// is not null here, as triggers are set only with a controller and cleared when it changes.
void Animator::ConsumeTriggers() {
    if (triggers_.empty()) return;
    const AnimatorState* current = state();
    for (const auto& t : controller_->transitions) {
        if (!t.from.empty() && (!current || t.from != current->name)) continue;
        auto set = std::find(triggers_.begin(), triggers_.end(), t.trigger);
        if (set == triggers_.end()) continue;
        const AnimatorState* to = controller_->FindState(t.to);
        if (!to) continue;
        triggers_.erase(set);
        Enter(to, 0, t.blend);
        return;  // one transition per advance, as the new state's own wait for the next
    }
}

// Order matters: the running fade moves first, then triggers may change the state, then the state
// that is now current moves. A fade started by a trigger therefore still has its full length left
// after this call.
void Animator::Advance(float seconds) {
    if (!state()) return;
    if (const AnimatorState* from = fadingState()) {
        fromTime_ = std::max(0.0f, fromTime_ + seconds * speed * from->speed);
        // The fade runs at the Animator's speed without either state's own speed: a 0.2 s fade at
        // speed 2 is over in 0.1 s.
        blendElapsed_ += seconds * speed;
        if (blendElapsed_ >= blendLength_) fromIndex_ = -1;
    }
    ConsumeTriggers();
    // Looked up after ConsumeTriggers, which may have entered another state.
    const AnimatorState& s = *state();
    time_ = std::max(0.0f, time_ + seconds * speed * s.speed);
    const float length = StateLength(s);
    const bool loop = StateLoops(s);
    if (time_ < length && length > 0) return;
    // A looping state with a follow-on state also leaves after one pass. The overshoot carries
    // over: 1.15 s into a 1 s state starts the next one at 0.15 s. At most one such step is made
    // per call.
    if (!s.next.empty()) {
        if (const AnimatorState* next = controller_->FindState(s.next)) {
            Enter(next, std::max(0.0f, time_ - length), s.nextBlend);
            return;
        }
    }
    if (!loop) time_ = length;  // hold on the last frame
}

void Animator::LateUpdate() {
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // Props move their parts here; a humanoid's clips have no object tracks.
    if (const AnimationClip* clip = currentClip(); clip && !clip->objects.empty()) {
        // Only the current clip is written: parts are not mixed during a cross-fade and take the
        // new clip's values at once.
        ApplyObjectTracks(*clip, clipTime(), transform());
    }
}

const std::string& Animator::currentState() const {
    // Gives the returned reference something lasting to point to when there is no state.
    static const std::string none;
    const AnimatorState* s = state();
    return s ? s->name : none;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int) const {
    AnimatorStateInfo info;
    const AnimatorState* s = state();
    if (!s) return info;
    info.name = s->name;
    info.length = StateLength(*s);
    info.loop = StateLoops(*s);
    info.speed = s->speed;
    // time_ is unwrapped, so a looping 2 s state at 5 s reports 2.5. Without a length a looping
    // state reports 0 and any other reports 1, as finished.
    if (info.length > 0) info.normalizedTime = time_ / info.length;
    else info.normalizedTime = info.loop ? 0 : 1;
    if (!info.loop) info.normalizedTime = std::min(info.normalizedTime, 1.0f);
    return info;
}

// Gives the length of the first state playing the clip, so a length set on that state wins over
// the clip's own.
float Animator::clipLength(std::string_view clipName) const {
    if (!controller_) return 0;
    for (const auto& s : controller_->states) {
        if (s.clipName() == clipName) return StateLength(s);
    }
    return 0;
}

bool Animator::HasState(std::string_view name) const { return controller_ && controller_->FindState(name); }

const AnimationClip* Animator::currentClip() const {
    const AnimatorState* s = state();
    return s ? ClipOf(*s) : nullptr;
}

float Animator::clipTime() const {
    const AnimatorState* s = state();
    return s ? WrapOrClamp(time_, StateLength(*s), StateLoops(*s)) : 0;
}

// Returns false, leaving out untouched, only when neither the current state nor the one fading out
// has a clip.
bool Animator::SamplePose(ClipPose& out) const {
    const AnimationClip* clip = currentClip();
    const AnimatorState* from = fadingState();
    const AnimationClip* fromClip = from ? library().Find(from->clipName()) : nullptr;
    if (!clip && !fromClip) return false;
    if (clip) {
        // A state may be longer than its clip. With a 3 s state on a 1 s clip, the pose holds at
        // the clip's end from 1 s on.
        SampleAt(*clip, std::min(clipTime(), clip->length), out);
    } else {
        out.joints.clear();  // a state without clip data stands in the rest pose
        out.rootOffset = vec3(0);
    }
    if (!fromClip) return true;
    // The fading state is wrapped by its own length and loop setting, from the time it has kept
    // advancing since it was left.
    const float fromTime = WrapOrClamp(fromTime_, StateLength(*from), StateLoops(*from));
    // Sampled into a separate member, as MixFrom appends to out while it walks this pose; keeping
    // it between calls reuses its storage.
    SampleAt(*fromClip, std::min(fromTime, fromClip->length), fromPose_);
    MixFrom(fromPose_, blendWeight(), out);
    return true;
}

}  // namespace rw
