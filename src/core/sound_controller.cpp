/*
 * Turns the configured sound and music records into audio players and drives those players by
 * name. CustomAwake must run first, because it fills the player reference in each record; until
 * then playing, stopping and muting do nothing. Short sounds and music are kept in separate lists
 * with separate methods, so a music name passed to a sound method finds a player only if the sound
 * list carries that name too. Callers elsewhere, such as the level flow, reach it through the
 * singleton.
 */
#include "core/sound_controller.h"

#include "platform/engine/scene_object.h"
#include "platform/system/random.h"

namespace {
constexpr int kSoundPriority = 1;
constexpr int kMusicPriority = 128;
}  // namespace

// There is no default label, so compilers that check enum switches can report an enumerator added
// without a text. A number outside the enum, for example one cast from stored data, ends at
// "Unknown".
const char* SoundNameText(SoundName name) {
    switch (name) {
        case SoundName::Music_GB: return "Music_GB";
        case SoundName::Music_Dance: return "Music_Dance";
        case SoundName::Button_Click: return "Button_Click";
        case SoundName::Sound_FoodThin: return "Sound_FoodThin";
        case SoundName::Sound_FoodFat: return "Sound_FoodFat";
        case SoundName::Sound_FallDownFatPlayer: return "Sound_FallDownFatPlayer";
        case SoundName::Sound_FallDownThin1Player: return "Sound_FallDownThin1Player";
        case SoundName::Sound_FallDownThin2Player: return "Sound_FallDownThin2Player";
        case SoundName::Sound_FallDownThin3Player: return "Sound_FallDownThin3Player";
        case SoundName::Sound_WinGame: return "Sound_WinGame";
        case SoundName::Sound_UpgradeSkin: return "Sound_UpgradeSkin";
        case SoundName::Sound_FailGame: return "Sound_FailGame";
        case SoundName::Sound_CollectKey: return "Sound_CollectKey";
    }
    return "Unknown";
}

// Runs only on the instance that won registration, so a duplicate controller adds no players.
void SoundController::CustomAwake() {
    for (Sounds& s : sounds) {
        auto& player = sceneObject().AddComponent<rw::AudioSource>();
        player.clip = s.clip;
        player.priority = kSoundPriority;
        player.playOnAwake = false;
        player.volume = s.volume;
        // The loop variable is a reference, so the player is stored in the configured record
        // itself, where the later lookups read it.
        s.audio = &player;
    }
    for (Sounds& s : musics) {
        auto& player = sceneObject().AddComponent<rw::AudioSource>();
        player.clip = s.clip;
        player.playOnAwake = false;
        player.volume = s.volume;
        s.audio = &player;
    }
}

// The pointer leads into the vector and is valid only until that vector is resized, so callers use
// it at once and do not keep it.
Sounds* SoundController::Find(std::vector<Sounds>& list, SoundName name) {
    for (Sounds& s : list) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void SoundController::PlaySound(SoundName name, bool isUsePitch) {
    Sounds* s = Find(sounds, name);
    // An unknown name and a record whose player is not made yet are both ignored without a
    // message.
    if (!s || !s->audio) return;
    if (isUsePitch) {
        s->audio->priority = kSoundPriority;
        s->audio->pitch = rw::Random::Range(0.8f, 1.2f);
    }
    s->audio->Play();
}

void SoundController::PlayMusic(SoundName name, bool loop, float volume) {
    Sounds* s = Find(musics, name);
    if (!s || !s->audio) return;
    // The record takes the new volume along with the player, so the configured value is replaced
    // and the two stay equal.
    s->volume = volume;
    s->audio->volume = volume;
    s->audio->priority = kMusicPriority;
    s->audio->loop = loop;
    s->audio->Play();
}

void SoundController::StopSound(SoundName name) {
    if (Sounds* s = Find(sounds, name); s && s->audio) s->audio->Stop();
}

void SoundController::StopMusic(SoundName name) {
    if (Sounds* s = Find(musics, name); s && s->audio) s->audio->Stop();
}

void SoundController::SoundUpdate(bool mute) {
    for (Sounds& s : sounds) {
        if (s.audio) s.audio->mute = mute;
    }
}

void SoundController::MusicUpdate(bool mute) {
    for (Sounds& s : musics) {
        if (s.audio) s.audio->mute = mute;
    }
}

// The first match decides: if that record has no player yet the result is null, even when a later
// record has the same name.
rw::AudioSource* SoundController::SoundPlayer(SoundName name) const {
    for (const Sounds& s : sounds) {
        if (s.name == name) return s.audio.Get();
    }
    return nullptr;
}

rw::AudioSource* SoundController::MusicPlayer(SoundName name) const {
    for (const Sounds& s : musics) {
        if (s.name == name) return s.audio.Get();
    }
    return nullptr;
}
