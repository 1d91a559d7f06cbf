#pragma once
// AudioClip: a named sound as PCM samples, immutable once made (the audio thread reads it).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rw {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    int channels = 1;             // 1 mono or 2 stereo
    std::vector<float> samples;   // interleaved, -1..1

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rw
