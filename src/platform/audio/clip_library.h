#pragma once
// The game's clips by name: <contentDir>/audio/<name>.wav when that file exists and reads,
// otherwise synthesised. Known names get their own sound; any other name gets a distinct blip
// derived from its hash, so a missing asset is audible, never an error.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_clip.h"

namespace rw {

// The procedural sound of a name: blips, pops, crunches, whooshes, fanfares and music loops.
AudioClip SynthesizeClip(const std::string& name, int sampleRate = 48000);

class AudioClipLibrary {
public:
    explicit AudioClipLibrary(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    // Folder that holds audio/ (the game's data folder). Empty: synthesis only.
    void SetContentDir(std::string dir);
    const std::string& contentDir() const { return contentDir_; }

    // Made on first use and kept.
    AudioClipPtr Get(const std::string& name);
    void Clear();

private:
    int sampleRate_;
    std::string contentDir_;
    std::mutex mutex_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
};

}  // namespace rw
