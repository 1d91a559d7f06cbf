#pragma once
// The game's short sounds and its two music tracks, one audio player per configured record,
// so a sound played again restarts instead of layering. Persistent singleton of the boot scene.
#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/ref.h"

enum class SoundName : int32_t {
    Music_GB = 0,
    Music_Dance = 1,
    Button_Click = 2,
    Sound_FoodThin = 3,
    Sound_FoodFat = 4,
    Sound_FallDownFatPlayer = 5,
    Sound_FallDownThin1Player = 6,
    Sound_FallDownThin2Player = 7,
    Sound_FallDownThin3Player = 8,
    Sound_WinGame = 9,
    Sound_UpgradeSkin = 10,
    Sound_FailGame = 11,
    Sound_CollectKey = 12,
};

const char* SoundNameText(SoundName name);

// One configured sound or music track.
struct Sounds {
    SoundName name = SoundName::Music_GB;
    float volume = 1.0f;                 // 0..1
    rw::AudioClipPtr clip;
    rw::Ref<rw::AudioSource> audio;      // made at start-up
};

class SoundController : public Utils::Singleton<SoundController> {
public:
    // Scene data: short sounds and music, looked up by name (first record wins).
    std::vector<Sounds> sounds;
    std::vector<Sounds> musics;

    // One player per record on this object: sounds at priority 1, music at the default.
    void CustomAwake() override;

    // With isUsePitch: priority 1 and a random pitch in [0.8, 1.2]; otherwise the last pitch.
    void PlaySound(SoundName name, bool isUsePitch);
    void PlayMusic(SoundName name, bool loop, float volume);
    void StopSound(SoundName name);
    void StopMusic(SoundName name);
    void SoundUpdate(bool mute);
    void MusicUpdate(bool mute);
    bool IsSound() const { return true; }
    bool IsMusic() const { return true; }

    // The player of a name, or null when no record carries it.
    rw::AudioSource* SoundPlayer(SoundName name) const;
    rw::AudioSource* MusicPlayer(SoundName name) const;

private:
    static Sounds* Find(std::vector<Sounds>& list, SoundName name);
};
