/*
 * Connects the scene's sources with the mixer that an output device reads from. Play and Stop
 * reach the mixer at once, while EndFrame sends changed settings and then reads back which voices
 * still play. The render calls hold the mutex for a whole buffer, because the mixer has no locking
 * of its own. Sources are kept as plain pointers, so each must unregister before it goes away.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"

namespace rw {
namespace {

VoiceParams ParamsOf(const AudioSource& s) {
    VoiceParams p;
    p.volume = s.volume;
    p.pitch = s.pitch;
    p.priority = s.priority;
    p.loop = s.loop;
    p.mute = s.mute;
    return p;
}

bool Same(const VoiceParams& a, const VoiceParams& b) {
    return a.volume == b.volume && a.pitch == b.pitch && a.priority == b.priority && a.loop == b.loop &&
           a.mute == b.mute;
}

}  // namespace

void AudioOutput::Render(float* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Mix(out, frames);
}

void AudioOutput::RenderS16(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.MixS16(out, frames);
}

void AudioOutput::SetFormat(int sampleRate, int channels) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.SetOutputFormat(sampleRate, channels);
}

int AudioOutput::sampleRate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.config().sampleRate;
}

int AudioOutput::channels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.config().channels;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), output_(std::make_shared<AudioOutput>()) {}

AudioSystem::~AudioSystem() {
    // A device may still hold the output: leave it silent.
    output_->With([](AudioMixer& m) { m.StopAll(); });
    // A source may outlive the system; the null pointer keeps its destructor from calling back
    // into it.
    for (auto& e : sources_) e.source->system_ = nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
    output_->With([&](AudioMixer& m) { m.SetMasterVolume(volume); });
}

void AudioSystem::Register(AudioSource& source) {
    // A source played before its Awake is registered already; a second pass would give it a new
    // voice id and lose hold of the old voice.
    if (source.system_) return;
    source.system_ = this;
    source.voiceId_ = nextVoiceId_++;
    sources_.push_back({&source, ParamsOf(source)});
}

void AudioSystem::Unregister(AudioSource& source) {
    // Stopping comes first, so that no looping voice is left behind without a source to end it.
    Stop(source);
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [&](const Entry& e) { return e.source == &source; }),
                   sources_.end());
    source.system_ = nullptr;
}

void AudioSystem::Play(AudioSource& source) {
    VoiceParams params = ParamsOf(source);
    for (auto& e : sources_) {
        // Noting the settings as sent spares EndFrame from sending the same ones again.
        if (e.source == &source) e.sent = params;
    }
    AudioClipPtr clip = source.clip;
    // The mixer is asked for the result because a missing or empty clip leaves no voice, and
    // playing_ must then be false.
    source.playing_ = output_->With([&](AudioMixer& m) {
        m.Play(source.voiceId_, clip, params);
        return m.IsPlaying(source.voiceId_);
    });
}

void AudioSystem::Stop(AudioSource& source) {
    output_->With([&](AudioMixer& m) { m.Stop(source.voiceId_); });
    source.playing_ = false;
}

float AudioSystem::Time(const AudioSource& source) const {
    return float(output_->With([&](AudioMixer& m) { return m.Position(source.voiceId_); }));
}

void AudioSystem::EndFrame() {
    output_->With([&](AudioMixer& m) {
        for (auto& e : sources_) {
            VoiceParams now = ParamsOf(*e.source);
            if (!Same(now, e.sent)) {
                m.SetParams(e.source->voiceId_, now);
                e.sent = now;
            }
        }
        if (!output_->deviceAttached()) {
            // No device pulls: time moves the voices on, so sounds end as they would be heard.
            pendingFrames_ += double(engine_.time().unscaledDeltaTime) * m.config().sampleRate;
            // Only whole frames are passed on and the fraction is carried over: 551.25 frames
            // advance 551, and the fourth such step advances 552.
            auto whole = size_t(pendingFrames_);
            pendingFrames_ -= double(whole);
            if (whole > 0) m.Advance(whole);
        }
        // Read after the advance, so a one-shot sound that ended during this frame already reports
        // as stopped.
        for (auto& e : sources_) e.source->playing_ = m.IsPlaying(e.source->voiceId_);
    });
}

}  // namespace rw
