#pragma once
// AudioSource: one player of one clip on a scene object. Set the fields, then Play().
// Field changes reach the sound at the frame's end; Play and Stop act at once.
// Disabling or destroying the source stops it.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace rw {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;     // 0..1
    float pitch = 1.0f;      // playback rate, 0..3
    int priority = 128;      // 0..256, lower is more important
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    // A source that played before its Awake (inactive object) never gets OnDestroy.
    ~AudioSource() override;

    // From the start of the clip; restarts a playing source. No clip: nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const;      // seconds into the clip

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    uint32_t voiceId() const { return voiceId_; }

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
    uint32_t voiceId_ = 0;
    bool playing_ = false;
};

}  // namespace rw
