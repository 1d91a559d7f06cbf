/*
 * Mixes clips into an output buffer by adding up voices that each keep a fractional read position.
 * Play creates or resets a voice, and Mix then picks the audible ones, adds them to a cleared
 * buffer, moves the rest on silently and finally drops those that ended. Advance does the same
 * bookkeeping without a buffer. A voice in the list holds a clip with at least one frame, and its
 * position stays below the clip's length between calls.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

// Clamping alone would let NaN through, so values that are not finite become 1 first. A NaN pitch
// would spoil the read position, which is later cast to a sample index.
VoiceParams Sanitised(VoiceParams p) {
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    p.volume = std::clamp(finite(p.volume, 1.0f), 0.0f, 1.0f);
    // Negative rates (reverse play) are not offered; 3 keeps the read step small.
    p.pitch = std::clamp(finite(p.pitch, 1.0f), 0.0f, 3.0f);
    p.priority = std::clamp(p.priority, 0, 256);
    return p;
}

}  // namespace

AudioMixer::AudioMixer(MixerConfig config) : config_(config) {
    SetOutputFormat(config.sampleRate, config.channels);
    SetMaxAudibleVoices(config.maxAudibleVoices);
    SetMasterVolume(config.masterVolume);
}

void AudioMixer::SetOutputFormat(int sampleRate, int channels) {
    // The lower bound also keeps Step from dividing by zero.
    config_.sampleRate = std::max(1000, sampleRate);
    config_.channels = std::clamp(channels, 1, 2);
}

void AudioMixer::SetMasterVolume(float volume) {
    config_.masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioMixer::SetMaxAudibleVoices(int voices) { config_.maxAudibleVoices = std::max(0, voices); }

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (auto& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

void AudioMixer::Play(VoiceId id, AudioClipPtr clip, const VoiceParams& params) {
    // An unplayable clip ends whatever the voice was playing. Turning it away here lets the other
    // methods use the clip without checks and take fmod by its length.
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) {
        Stop(id);
        return;
    }
    Voice* v = Find(id);
    if (!v) {
        voices_.emplace_back();
        candidates_.reserve(voices_.size());  // here, so the audio thread never allocates
        v = &voices_.back();
        v->id = id;
    }
    v->clip = std::move(clip);
    v->params = Sanitised(params);
    v->position = 0;
    v->startOrder = nextOrder_++;
    v->playing = true;
    v->audible = false;
}

void AudioMixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) v->playing = false;
    Retire();
}

void AudioMixer::StopAll() { voices_.clear(); }

void AudioMixer::SetParams(VoiceId id, const VoiceParams& params) {
    if (Voice* v = Find(id)) v->params = Sanitised(params);
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->playing;
}

bool AudioMixer::IsAudible(VoiceId id) const {
    // The audible flags date from the last choice, so they are worked out again; a voice started
    // since then would otherwise report false.
    const_cast<AudioMixer*>(this)->ChooseAudible();
    const Voice* v = Find(id);
    return v && v->playing && v->audible;
}

double AudioMixer::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->playing ? v->position / v->clip->sampleRate : 0.0;
}

int AudioMixer::playingVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void AudioMixer::Retire() {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.playing; }),
                  voices_.end());
}

void AudioMixer::ChooseAudible() {
    // Filled afresh on each call, because adding or erasing voices can move the elements these
    // pointers refer to.
    candidates_.clear();
    for (auto& v : voices_) {
        v.audible = false;
        if (v.playing && !v.params.mute) candidates_.push_back(&v);
    }
    // With room for two and priorities 128, 0 and 128 started in that order, the second and third
    // voices are heard and the first goes on silently.
    std::sort(candidates_.begin(), candidates_.end(), [](const Voice* a, const Voice* b) {
        if (a->params.priority != b->params.priority) return a->params.priority < b->params.priority;
        return a->startOrder > b->startOrder;
    });
    size_t n = std::min(candidates_.size(), size_t(config_.maxAudibleVoices));
    for (size_t i = 0; i < n; ++i) candidates_[i]->audible = true;
}

double AudioMixer::Step(const Voice& v) const {
    // A 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875 clip frames per output frame.
    return double(v.params.pitch) * v.clip->sampleRate / config_.sampleRate;
}

bool AudioMixer::AdvanceVoice(Voice& v, double frames) {
    double length = double(v.clip->frames());
    v.position += frames * Step(v);
    if (v.position < length) return true;
    if (v.params.loop) {
        // The remainder is taken because one call can pass several loops: position 250 in a clip
        // of 100 frames becomes 50.
        v.position = std::fmod(v.position, length);
        return true;
    }
    v.playing = false;
    return false;
}

void AudioMixer::MixVoice(Voice& v, float* out, size_t frames) {
    const AudioClip& clip = *v.clip;
    const float* data = clip.samples.data();
    const size_t length = clip.frames();
    const int inChannels = clip.channels;
    const int outChannels = config_.channels;
    const double step = Step(v);
    const float gain = v.params.volume * config_.masterVolume;

    for (size_t f = 0; f < frames; ++f) {
        size_t i = size_t(v.position);
        float frac = float(v.position - double(i));
        // The neighbour after the last frame is the first when looping, silence otherwise.
        size_t next = i + 1;
        bool haveNext = next < length || v.params.loop;
        if (next >= length) next = 0;
        float l0 = data[i * inChannels];
        float l1 = haveNext ? data[next * inChannels] : 0.0f;
        // Position 2.25 takes three quarters of frame 2 and one quarter of frame 3.
        float left = l0 + (l1 - l0) * frac;
        float right = left;
        if (inChannels == 2) {
            float r0 = data[i * 2 + 1];
            float r1 = haveNext ? data[next * 2 + 1] : 0.0f;
            right = r0 + (r1 - r0) * frac;
        }
        if (outChannels == 2) {
            out[f * 2] += left * gain;
            out[f * 2 + 1] += right * gain;
        } else {
            // A mono clip has equal sides here, so the average leaves its level unchanged.
            out[f] += (left + right) * 0.5f * gain;
        }

        v.position += step;
        if (v.position >= double(length)) {
            if (!v.params.loop) {
                v.playing = false;
                return;
            }
            v.position = std::fmod(v.position, double(length));
        }
    }
}

void AudioMixer::Mix(float* out, size_t frames) {
    const size_t samples = frames * size_t(config_.channels);
    // Voices add to the buffer, so old contents must be cleared even when nothing plays.
    std::fill(out, out + samples, 0.0f);
    ChooseAudible();
    for (auto& v : voices_) {
        if (!v.playing) continue;
        if (v.audible) MixVoice(v, out, frames);
        else AdvanceVoice(v, double(frames));
    }
    // Clamping waits until the sum is complete: two voices at 0.8 give 1.6, which becomes 1.
    for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Ended voices are erased only after the loop, since erasing within it would invalidate the
    // iteration.
    Retire();
}

void AudioMixer::MixS16(int16_t* out, size_t frames) {
    scratch_.resize(frames * size_t(config_.channels));
    Mix(scratch_.data(), frames);
    for (size_t i = 0; i < scratch_.size(); ++i) out[i] = int16_t(std::lrint(scratch_[i] * 32767.0f));
}

void AudioMixer::Advance(size_t frames) {
    for (auto& v : voices_) {
        if (v.playing) AdvanceVoice(v, double(frames));
    }
    Retire();
}

}  // namespace rw
