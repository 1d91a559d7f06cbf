#pragma once
// WAV files: RIFF/WAVE with PCM 8/16/24/32-bit integer or 32-bit float samples, mono or stereo.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rw {

// Parses a whole file's bytes. On failure returns nothing and says why in error.
std::optional<AudioClip> ParseWav(const std::vector<uint8_t>& bytes, std::string name, std::string& error);
// Reads path; the clip is named after the file without its folder and extension.
std::optional<AudioClip> LoadWav(const std::string& path, std::string& error);
// PCM 16-bit, the clip's rate and channels.
std::vector<uint8_t> EncodeWav16(const AudioClip& clip);
bool SaveWav16(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace rw
