/*
 * Converts between WAV bytes and clips of float samples. ParseWav walks the chunks, noting the
 * format fields and where the data lies, and checks them only after the walk, so the two chunks
 * may come in either order; then Sample turns each stored value into a float. LoadWav puts file
 * reading and naming in front of it. In the other direction EncodeWav16 builds the whole file in
 * memory and SaveWav16 writes it out. Header fields and integer samples are put together byte by
 * byte, lowest first, whatever the host's byte order.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/engine/files.h"

namespace rw {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift, because a top byte of 0x80 or more shifted by 24 would
// overflow a signed int.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Copies exactly four characters without a terminator, so a tag must have at least four; "fmt "
// needs its space.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Expects a format and bit depth that ParseWav has accepted: a float is read as 32 bits, and an
// integer depth other than 8, 16 or 24 is read as 32.
float Sample(const uint8_t* p, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        float f;
        // The bytes may sit at an odd address, so they are copied instead of read through a float
        // pointer.
        std::memcpy(&f, p, 4);
        // NaN and infinity become silence, as one such value would spread through later mixing.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 about 0.992.
        case 8: return (float(p[0]) - 128.0f) / 128.0f;
        case 16: return float(int16_t(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the word so the shift back down extends the sign:
            // FF FF FF becomes 0xFFFFFF00 and then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default: return float(double(int32_t(U32(p))) / 2147483648.0);
    }
}

}  // namespace

std::optional<AudioClip> ParseWav(const std::vector<uint8_t>& bytes, std::string name, std::string& error) {
    const size_t size = bytes.size();
    // The size test comes first so that both comparisons stay inside the buffer. The length field
    // in bytes 4 to 7 is not used.
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t at = 12;
    // Requiring a full 8-byte chunk header also keeps the subtraction for available from wrapping
    // below zero.
    while (at + 8 <= size) {
        const uint8_t* chunk = bytes.data() + at;
        size_t chunkSize = U32(chunk + 4);
        size_t body = at + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available) {
                error = "fmt chunk is truncated";
                return std::nullopt;
            }
            const uint8_t* f = bytes.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == kFormatExtensible) {
                // The sub-format sits at offset 24 of the 40-byte extensible layout, past what the
                // 16-byte check covers.
                if (chunkSize < 40) {
                    error = "extensible fmt chunk is truncated";
                    return std::nullopt;
                }
                format = U16(f + 24);   // the sub-format GUID starts with the plain format code
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = std::min(chunkSize, available);   // a cut-off file keeps what it has
        }
        // An oversized chunk ends the walk before its length is added, so the position cannot wrap
        // or pass the end by more than the padding byte.
        if (chunkSize > available) break;
        // A 5-byte chunk whose body starts at 20 is followed by one padding byte, so the next
        // header is at 26.
        at = body + chunkSize + (chunkSize & 1);   // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    bool intOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floatOk = format == kFormatFloat && bits == 32;
    if (!intOk && !floatOk) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    if (channels != 1 && channels != 2) {
        error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
        return std::nullopt;
    }
    if (rate < 1000 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return std::nullopt;
    }
    size_t bytesPerSample = bits / 8;
    // Samples must be tightly packed: 24-bit stereo needs blocks of 6 bytes, and the same samples
    // stored in 4-byte slots are refused. Together with the checks above this keeps blockAlign
    // from being zero in the division below.
    if (blockAlign != bytesPerSample * channels) {
        error = "block size " + std::to_string(blockAlign) + " does not match the format";
        return std::nullopt;
    }

    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = int(rate);
    clip.channels = channels;
    // Only whole frames count: 10 bytes of 16-bit stereo give 2 frames, or 4 samples, and the last
    // 2 bytes are dropped. An empty data chunk gives a clip without samples, not an error.
    size_t count = dataSize / blockAlign * channels;
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) clip.samples[i] = Sample(data + i * bytesPerSample, format, bits);
    return clip;
}

std::optional<AudioClip> LoadWav(const std::string& path, std::string& error) {
    std::optional<std::string> file = ReadFile(path);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes(file->begin(), file->end());
    std::string name = path;
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    // Only the last extension goes, so "a.b.wav" becomes "a.b"; a dot in first place is kept, or
    // the name would be empty.
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    auto clip = ParseWav(bytes, name, error);
    if (!clip) error = path + ": " + error;
    return clip;
}

std::vector<uint8_t> EncodeWav16(const AudioClip& clip) {
    const uint16_t channels = uint16_t(std::clamp(clip.channels, 1, 2));
    const uint32_t dataSize = uint32_t(clip.frames() * channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 make 36.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, channels);
    Put32(out, uint32_t(clip.sampleRate));
    Put32(out, uint32_t(clip.sampleRate) * channels * 2);
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (size_t i = 0; i < clip.frames() * channels; ++i) {
        float s = std::clamp(clip.samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps +1.0 within 16 bits. Sample divides by 32768, so full scale reads
        // back as about 0.99997.
        Put16(out, uint16_t(int16_t(std::lrint(s * 32767.0f))));
    }
    return out;
}

bool SaveWav16(const std::string& path, const AudioClip& clip, std::string& error) {
    auto bytes = EncodeWav16(clip);
    // A failed open leaves the stream in a failed state and turns the write into a no-op, so the
    // test after the write catches it too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace rw
