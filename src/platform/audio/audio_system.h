#pragma once
// AudioSystem: the engine's sound. Holds the clip library, the sources and the mixer.
//
// The mixer lives in an AudioOutput shared with the device, so the device's thread can pull
// samples while the main thread plays and stops sounds; one short mutex guards it (the main
// thread takes it for a Play/Stop and once per frame, the device for one buffer).
// Without a device (headless, or none could be opened) the frame's end advances the voices by
// the frame's real time, so sounds still end on time and the game behaves the same, silent.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/clip_library.h"
#include "platform/engine/engine.h"

namespace rw {

class AudioSource;

// What a device pulls from. Thread-safe.
class AudioOutput {
public:
    explicit AudioOutput(MixerConfig config = {}) : mixer_(config) {}

    // Fills out with frames x channels() interleaved samples.
    void Render(float* out, size_t frames);
    void RenderS16(int16_t* out, size_t frames);
    void SetFormat(int sampleRate, int channels);
    int sampleRate() const;
    int channels() const;
    // A device pulls samples (true) or nothing does (false: frames advance the voices).
    void SetDeviceAttached(bool attached) { attached_ = attached; }
    bool deviceAttached() const { return attached_; }

    // The mixer under the lock: fn(AudioMixer&).
    template <class F>
    auto With(F&& fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn(mixer_);
    }

private:
    mutable std::mutex mutex_;
    AudioMixer mixer_;
    std::atomic<bool> attached_{false};
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    AudioClipLibrary& clips() { return clips_; }
    const std::shared_ptr<AudioOutput>& output() const { return output_; }

    bool deviceAttached() const { return output_->deviceAttached(); }
    void SetMasterVolume(float volume);

    void EndFrame() override;

    int sourceCount() const { return int(sources_.size()); }

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    float Time(const AudioSource& source) const;

    struct Entry {
        AudioSource* source = nullptr;
        VoiceParams sent;   // the parameters the mixer has
    };

    Engine& engine_;
    AudioClipLibrary clips_;
    std::shared_ptr<AudioOutput> output_;
    std::vector<Entry> sources_;
    uint32_t nextVoiceId_ = 1;
    double pendingFrames_ = 0;   // fraction of an output frame carried between headless frames
};

}  // namespace rw
