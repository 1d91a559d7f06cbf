// WAV: a sound file's bytes through ParseWav. Seeds: short clips of every sample format the
// reader takes, made from the game's own synthesised sounds.
// links: rw_audio
// seeds:
// max_len: 4096
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/wav.h"

namespace {

// Appends the low bytes of value, least significant first, whatever the host's byte order:
// Put(out, 0x1F40, 2) adds 40 and then 1F. Higher bytes are dropped, which leaves a negative
// 24-bit sample in its three-byte two's complement form.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// A RIFF/WAVE file of samples in the given format (1 PCM, 3 float), with a "LIST" chunk
// before the data as many tools write.
std::string Wav(const std::vector<float>& samples, int channels, int rate, int format, int bits) {
    std::string body;
    for (float s : samples) {
        // The sample's bits are copied unchanged. This branch writes four bytes whatever bits
        // says, so a float caller must pass 32 for the header to match.
        if (format == 3) {
            uint32_t raw;
            std::memcpy(&raw, &s, 4);
            Put(body, raw, 4);
        } else if (bits == 8) {
            // Eight-bit PCM is unsigned with silence at 128, so -1 becomes 1, 0 becomes 128 and 1
            // becomes 255.
            Put(body, static_cast<uint32_t>(std::lround(s * 127.0f + 128.0f)), 1);
        } else {
            // The largest positive value of the width, 8388607 for 24 bits. It is a double because
            // a float cannot hold the 32-bit maximum exactly.
            const double scale = std::ldexp(1.0, bits - 1) - 1;
            Put(body, static_cast<uint32_t>(static_cast<int32_t>(std::lround(s * scale))), bits / 8);
        }
    }
    const int block = channels * bits / 8;
    std::string out = "RIFF";
    // The RIFF size counts what follows it: "WAVE" (4), the fmt chunk (8 + 16), the LIST chunk (8
    // + 4), the data chunk's header (8) and the samples.
    Put(out, static_cast<uint32_t>(4 + 24 + 12 + 8 + body.size()), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, static_cast<uint32_t>(format), 2);
    Put(out, static_cast<uint32_t>(channels), 2);
    Put(out, static_cast<uint32_t>(rate), 4);
    Put(out, static_cast<uint32_t>(rate * block), 4);
    Put(out, static_cast<uint32_t>(block), 2);
    Put(out, static_cast<uint32_t>(bits), 2);
    out += "LIST";
    Put(out, 4, 4);
    out += "INFO";
    out += "data";
    Put(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

void WriteSeeds(const std::filesystem::path& dir) {
    rw::AudioClip clip = rw::SynthesizeClip("coin", 8000);
    // The cut keeps the seeds below max_len: the largest, f32.wav, is 56 + 400 x 4 = 1656 bytes.
    clip.samples.resize(std::min<size_t>(clip.samples.size(), 400));
    const auto encoded = rw::EncodeWav16(clip);
    rw::fuzz::WriteBytes(dir / "coin16.wav", {reinterpret_cast<const char*>(encoded.data()), encoded.size()});
    std::vector<float> stereo;
    for (size_t i = 0; i < 120; ++i) {
        stereo.push_back(clip.samples[i]);
        stereo.push_back(-clip.samples[i]);
    }
    rw::fuzz::WriteBytes(dir / "u8.wav", Wav(clip.samples, 1, 8000, 1, 8));
    rw::fuzz::WriteBytes(dir / "s24.wav", Wav(stereo, 2, 22050, 1, 24));
    rw::fuzz::WriteBytes(dir / "s32.wav", Wav(stereo, 2, 44100, 1, 32));
    rw::fuzz::WriteBytes(dir / "f32.wav", Wav(clip.samples, 1, 48000, 3, 32));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    const auto clip = rw::ParseWav(bytes, "fuzz", error);
    if (!clip) return 0;
    // What the mixer relies on.
    if ((clip->channels != 1 && clip->channels != 2) || clip->sampleRate <= 0 ||
        clip->samples.size() % static_cast<size_t>(clip->channels) != 0) {
        // The abort is what makes libFuzzer report the input; a refused file above is an ordinary
        // outcome.
        std::abort();
    }
    for (float s : clip->samples) {
        // The negated range also catches NaN, for which both comparisons are false.
        if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    }
    return 0;
}
