/*
 * Checks that clips survive being saved as WAV and read back, and that the parser copes with other
 * formats, broken headers and missing data. EncodeWav16 supplies valid bytes with a 44-byte
 * header, which the tests patch at fixed offsets before handing them to ParseWav; LoadWav starts
 * from a path instead and names the clip after the file. A failed read gives an empty result and a
 * reason in the error string, so the tests look at both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/wav.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

AudioClip StereoTone() {
    AudioClip clip;
    clip.name = "tone";
    clip.sampleRate = 44100;
    clip.channels = 2;
    for (int i = 0; i < 4410; ++i) {
        // Left and right take turns and carry different waves, so swapped channels would show up
        // in the comparison.
        clip.samples.push_back(float(0.9 * std::sin(i * 0.05)));
        clip.samples.push_back(float(-0.5 * std::cos(i * 0.07)));
    }
    return clip;
}

// Overwrites two bytes in place, low byte first as WAV stores them: 0x1234 becomes 0x34, 0x12.
// Both must already exist in b.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

TEST(Wav, SavedFileReadsBack) {
    AudioClip clip = StereoTone();
    test::TempDir dir("rw_test_wav");
    auto path = (dir / "rw_test_tone.wav").string();
    std::string error;
    ASSERT_TRUE(SaveWav16(path, clip, error)) << error;
    auto back = LoadWav(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, "rw_test_tone");
    EXPECT_EQ(back->sampleRate, 44100);
    EXPECT_EQ(back->channels, 2);
    ASSERT_EQ(back->samples.size(), clip.samples.size());
    // Rounding to 16 bits costs a little; two steps of 1/32767 are allowed.
    for (size_t i = 0; i < clip.samples.size(); ++i) ASSERT_NEAR(back->samples[i], clip.samples[i], 2.0f / 32767) << i;
}

TEST(Wav, OtherSampleFormatsAndExtraChunks) {
    // 8-bit, then 32-bit float, built by hand; an odd-sized chunk before the data is skipped.
    std::vector<uint8_t> b = EncodeWav16({"x", 8000, 1, {0.0f, 0.0f}});
    Put16(b, 34, 8);                       // bits
    Put16(b, 32, 1);                       // block size
    // Drops the 16-bit samples and keeps the header, so that the 8-bit data can follow it.
    b.resize(44);
    b[40] = 4;                             // data size 4
    // 8-bit samples are unsigned with silence at 128, so 128 reads as 0, 255 as about 0.99 and 0
    // as -1.
    const uint8_t data8[4] = {128, 255, 0, 192};
    b.insert(b.end(), data8, data8 + 4);
    // insert "LIST" with 3 bytes (+1 pad) after fmt
    const uint8_t list[12] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk begins. The length says 3 but 4 bytes follow, so a reader
    // that ignores the pad byte would look for the next chunk one byte too early.
    b.insert(b.begin() + 36, list, list + 12);
    std::string error;
    auto clip8 = ParseWav(b, "x", error);
    ASSERT_TRUE(clip8) << error;
    ASSERT_EQ(clip8->samples.size(), 4u);
    EXPECT_FLOAT_EQ(clip8->samples[0], 0.0f);
    EXPECT_NEAR(clip8->samples[1], 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(clip8->samples[2], -1.0f);

    std::vector<uint8_t> f = EncodeWav16({"x", 48000, 1, {0.0f, 0.0f}});
    Put16(f, 20, 3);    // float
    Put16(f, 34, 32);
    Put16(f, 32, 4);
    // Two floats of 4 bytes each.
    f[40] = 8;
    f.resize(44);
    const float values[2] = {0.25f, -2.0f};
    const auto* raw = reinterpret_cast<const uint8_t*>(values);
    f.insert(f.end(), raw, raw + 8);
    auto clipF = ParseWav(f, "x", error);
    ASSERT_TRUE(clipF) << error;
    EXPECT_FLOAT_EQ(clipF->samples[0], 0.25f);
    EXPECT_FLOAT_EQ(clipF->samples[1], -1.0f);   // clamped
}

TEST(Wav, BadFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = EncodeWav16({"x", 48000, 1, {0.1f, 0.2f, 0.3f}});
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* reason; };
    // Changes one field in a copy of the good file, so each of these cases has a single thing
    // wrong with it.
    auto with16 = [&](size_t at, uint16_t v) { auto b = good; Put16(b, at, v); return b; };
    // 36 bytes end right after the fmt chunk, while the 30 below stop 10 bytes into its 16-byte
    // body.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<uint8_t> shortFmt(good.begin(), good.begin() + 30);
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", std::vector<uint8_t>(20, 'a'), "not a RIFF/WAVE"},
        {"no data chunk", noData, "no data chunk"},
        {"truncated fmt", shortFmt, "fmt chunk is truncated"},
        {"compressed", with16(20, 2), "unsupported sample format"},
        {"six channels", with16(22, 6), "channel count"},
        {"12-bit", with16(34, 12), "unsupported sample format"},
        {"block size", with16(32, 7), "block size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, "x", error));
        // Only a part of the message is looked for, so the rest of its wording may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(LoadWav("/nonexistent/dir/a.wav", error));
    EXPECT_NE(error.find("/nonexistent/dir/a.wav"), std::string::npos);
}

TEST(Wav, ACutOffDataChunkKeepsWhatItHas) {
    auto b = EncodeWav16({"x", 48000, 1, {0.5f, 0.5f, 0.5f, 0.5f}});
    // 5 of the 8 data bytes remain though the header still promises 8: two whole samples, and an
    // odd byte that is dropped.
    b.resize(b.size() - 3);   // one and a half samples lost
    std::string error;
    auto clip = ParseWav(b, "x", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples.size(), 2u);
}

}  // namespace
}  // namespace rw
