#pragma once
// AudioMixer: software mixing of voices into interleaved output buffers. Not thread-safe by
// itself; AudioSystem guards it.
//
// Each voice plays one clip from a position, resampled by linear interpolation with the step
// pitch x clipRate / outputRate, scaled by its volume (and the master volume), looping or not.
// A mono clip goes to every output channel; a stereo clip to a mono output is averaged.
// Voice limit: at most maxAudibleVoices are heard; the others go on "virtually" (their position
// advances, they stay playing) and are heard again when room comes back. Audible voices are the
// most important ones: lower priority number first, at equal priority the latest started.
// Muted voices advance too and take no audible slot.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rw {

struct MixerConfig {
    int sampleRate = 48000;
    int channels = 2;
    int maxAudibleVoices = 32;
    float masterVolume = 1.0f;
};

struct VoiceParams {
    float volume = 1.0f;    // 0..1
    float pitch = 1.0f;     // playback rate, 0..3 (0 holds the voice still)
    int priority = 128;     // 0..256, lower is more important
    bool loop = false;
    bool mute = false;
};

class AudioMixer {
public:
    using VoiceId = uint32_t;

    explicit AudioMixer(MixerConfig config = {});

    void SetOutputFormat(int sampleRate, int channels);
    const MixerConfig& config() const { return config_; }
    void SetMasterVolume(float volume);
    void SetMaxAudibleVoices(int voices);

    // Starts clip from its beginning on voice id, restarting it if it plays already.
    void Play(VoiceId id, AudioClipPtr clip, const VoiceParams& params);
    void Stop(VoiceId id);
    void StopAll();
    void SetParams(VoiceId id, const VoiceParams& params);

    bool IsPlaying(VoiceId id) const;
    bool IsAudible(VoiceId id) const;   // playing, not muted, and within the voice limit
    double Position(VoiceId id) const;  // seconds into the clip
    int playingVoices() const;

    // Overwrites out (frames x channels samples) with the mix, clamped to -1..1.
    void Mix(float* out, size_t frames);
    void MixS16(int16_t* out, size_t frames);
    // Moves every voice on by frames output frames without producing sound (no device).
    void Advance(size_t frames);

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        VoiceParams params;
        double position = 0;   // in clip frames
        uint64_t startOrder = 0;
        bool playing = false;
        bool audible = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void ChooseAudible();
    double Step(const Voice& v) const;
    bool AdvanceVoice(Voice& v, double frames);   // false when a one-shot voice ended
    void MixVoice(Voice& v, float* out, size_t frames);
    void Retire();

    MixerConfig config_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    std::vector<Voice*> candidates_;  // ChooseAudible's working list, kept to spare allocations
    uint64_t nextOrder_ = 1;
};

}  // namespace rw
