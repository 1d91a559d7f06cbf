/*
 * Passes a source's calls on to AudioSystem, which sets system_ when it registers the source and
 * clears it on removal. While system_ is null, Stop and time make no call, and Play registers
 * first.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"

namespace rw {

AudioSource::~AudioSource() {
    if (system_) system_->Unregister(*this);
}

void AudioSource::Awake() {
    Engine::Current().System<AudioSystem>().Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!system_) Engine::Current().System<AudioSystem>().Register(*this);
    system_->Play(*this);
}

void AudioSource::Stop() {
    if (system_) system_->Stop(*this);
    playing_ = false;
}

float AudioSource::time() const { return system_ ? system_->Time(*this) : 0.0f; }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (system_) system_->Unregister(*this);
}

}  // namespace rw
