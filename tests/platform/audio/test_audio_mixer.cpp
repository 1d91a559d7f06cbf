/*
 * Renders short made-up clips through the mixer and reads the samples that come out. A voice is
 * started under an id the test picks, and each mix both writes frames and moves the voices on, so
 * the order of the Play and mix calls decides which part of a clip a check sees. Apart from the
 * stereo check, the tests render one channel, so one float is one frame. Each test builds its own
 * mixers, and nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace rw {
namespace {

// Mono() leaves the mixer's rate at its default, and the expected frames and positions count on
// that being this value.
constexpr int kRate = 48000;

AudioClipPtr Sine(double hz, double seconds, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.resize(size_t(seconds * rate));
    // The product is worked out from left to right in double, so i / rate is never an integer
    // division. The peak of 0.8 stays below full scale.
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = float(0.8 * std::sin(6.283185307179586 * hz * i / rate));
    return clip;
}

// In a flat clip each sample has the same value, so a single output sample tells which voices are
// heard and how loud.
AudioClipPtr Constant(float value, size_t frames) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(frames, value);
    return clip;
}

// Mono mixer output, frames long.
std::vector<float> MixMono(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames);
    mixer.Mix(out.data(), frames);
    return out;
}

// Counts changes of sign between neighbours, with zero taken as positive. A sine crosses twice in
// a period, so callers halve the count to get periods.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

MixerConfig Mono() {
    MixerConfig c;
    c.channels = 1;
    return c;
}

TEST(AudioMixer, VolumeScalesTheSamples) {
    auto clip = Sine(440, 0.1);
    AudioMixer full(Mono()), half(Mono());
    full.Play(1, clip, {});
    half.Play(1, clip, {.volume = 0.5f});
    auto a = MixMono(full, 2000), b = MixMono(half, 2000);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(b[i], a[i] * 0.5f, 1e-6f) << i;
    // 2000 frames hold about 18 periods of 440 Hz, so the crest is sure to be among them.
    EXPECT_NEAR(Peak(a, 0, a.size()), 0.8f, 0.01f);
}

TEST(AudioMixer, PitchAndClipRateChangeFrequencyAndLength) {
    struct Case { float pitch; int clipRate; size_t expectedFrames; double expectedHz; };
    // A 1 s, 480 Hz clip: twice the pitch plays an octave up in half the time.
    const Case cases[] = {
        {1.0f, kRate, 48000, 480}, {2.0f, kRate, 24000, 960}, {0.5f, kRate, 96000, 240},
        {1.0f, 24000, 96000, 240},   // a slower clip rate stretches like a lower pitch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioMixer mixer(Mono());
        // Every case gets 48000 samples holding 480 periods. At a clip rate of 24000 that is 240
        // Hz for 2 s, which at pitch 1 fills 96000 output frames.
        mixer.Play(7, Sine(480.0 * c.clipRate / kRate, double(kRate) / c.clipRate, c.clipRate),
                   {.pitch = c.pitch});
        // Longer than the longest case, 96000 frames, so each voice has ended by the check that
        // follows.
        auto out = MixMono(mixer, 100000);
        EXPECT_FALSE(mixer.IsPlaying(7));
        // Sound up to the clip's end, silence after it.
        EXPECT_GT(Peak(out, c.expectedFrames - 200, c.expectedFrames - 10), 0.5f);
        EXPECT_EQ(Peak(out, c.expectedFrames + 2, out.size()), 0.0f);
        double seconds = double(c.expectedFrames - 100) / kRate;
        // At pitch 1, 47900 frames hold about 958 crossings; halved and divided by 0.998 s they
        // give 480 Hz.
        double hz = ZeroCrossings(out, 0, c.expectedFrames - 100) / 2.0 / seconds;
        EXPECT_NEAR(hz, c.expectedHz, 2.0);
    }
}

TEST(AudioMixer, MuteIsSilentButTimeGoesOn) {
    AudioMixer mixer(Mono());
    mixer.Play(1, Sine(440, 1.0), {.mute = true});
    auto out = MixMono(mixer, 4800);
    EXPECT_EQ(Peak(out, 0, out.size()), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(1));
    // 4800 frames at 48000 a second are 0.1 s, counted although nothing was heard.
    EXPECT_NEAR(mixer.Position(1), 0.1, 1e-6);
    // Default parameters lift the mute on the running voice, with no new Play.
    mixer.SetParams(1, {});
    out = MixMono(mixer, 4800);
    EXPECT_GT(Peak(out, 0, out.size()), 0.7f);
}

TEST(AudioMixer, LoopWrapsSampleExactly) {
    auto ramp = std::make_shared<AudioClip>();
    // Each value names its own index, so a sample lost or doubled at the seam shows: frame 99 is
    // 0.99 and frame 100 is 0 again.
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(float(i) / 100.0f);
    AudioMixer mixer(Mono());
    mixer.Play(1, ramp, {.loop = true});
    auto out = MixMono(mixer, 250);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], float(i % 100) / 100.0f) << i;
    EXPECT_TRUE(mixer.IsPlaying(1));
    mixer.Advance(1000000);
    EXPECT_TRUE(mixer.IsPlaying(1));
    // 1000250 % 100 = 50, so the position is 50 frames into the clip, however many rounds were
    // passed over.
    EXPECT_NEAR(mixer.Position(1), double((250 + 1000000) % 100) / kRate, 1e-9);
}

TEST(AudioMixer, PlayRestartsAVoiceInsteadOfLayering) {
    AudioMixer mixer(Mono());
    auto clip = Constant(0.25f, 48000);
    mixer.Play(3, clip, {});
    MixMono(mixer, 1000);
    mixer.Play(3, clip, {});
    EXPECT_EQ(mixer.playingVoices(), 1);
    EXPECT_EQ(mixer.Position(3), 0.0);
    // Two layered voices would add up to 0.5.
    EXPECT_FLOAT_EQ(MixMono(mixer, 10)[5], 0.25f);
}

TEST(AudioMixer, TheMostImportantVoicesAreHeard) {
    MixerConfig config = Mono();
    // With room for one voice, each Play shows who wins. The lower number is the more important: 1
    // beats 128, and 200 loses to it.
    config.maxAudibleVoices = 1;
    AudioMixer mixer(config);
    mixer.Play(1, Constant(0.1f, 48000), {.priority = 128});   // music
    EXPECT_FLOAT_EQ(MixMono(mixer, 10)[0], 0.1f);
    mixer.Play(2, Constant(0.3f, 480), {.priority = 1});        // a sound steals the voice
    auto out = MixMono(mixer, 240);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_TRUE(mixer.IsPlaying(1));                            // not stopped, only not heard
    EXPECT_FALSE(mixer.IsAudible(1));
    // The second 240 frames use up the sound's 480 exactly, which frees the place for the next
    // render.
    EXPECT_FLOAT_EQ(MixMono(mixer, 240)[239], 0.3f);
    // 10 frames before the sound and 2 * 240 during it.
    EXPECT_NEAR(mixer.Position(1), 490.0 / kRate, 1e-9);        // it went on meanwhile
    EXPECT_FLOAT_EQ(MixMono(mixer, 10)[0], 0.1f);               // heard again after the sound
    mixer.Play(3, Constant(0.2f, 480), {.priority = 200});      // less important: not heard
    EXPECT_FLOAT_EQ(MixMono(mixer, 10)[0], 0.1f);
    mixer.Play(4, Constant(0.4f, 480), {.priority = 128});      // equal priority: the newest
    EXPECT_FLOAT_EQ(MixMono(mixer, 10)[0], 0.4f);
}

TEST(AudioMixer, ChannelsAndClipping) {
    AudioMixer stereo;   // 2 channels
    auto both = std::make_shared<AudioClip>();
    both->channels = 2;
    // Left and right take turns, so this is two frames. The sums are 0.5 + 0.2 on the left and 0.5
    // - 0.4 on the right.
    both->samples = {0.2f, -0.4f, 0.2f, -0.4f};
    stereo.Play(1, Constant(0.5f, 10), {});
    stereo.Play(2, both, {});
    std::vector<float> out(4);
    stereo.Mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.7f);   // mono to both sides, stereo to its own
    EXPECT_FLOAT_EQ(out[1], 0.1f);

    AudioMixer loud(Mono());
    // Four voices add up to 2.0, twice full scale.
    for (uint32_t id = 1; id <= 4; ++id) loud.Play(id, Constant(0.5f, 10), {});
    std::vector<int16_t> s16(2);
    loud.MixS16(s16.data(), 2);
    EXPECT_EQ(s16[0], 32767);   // clamped, not wrapped
}

TEST(AudioMixer, EmptyClipsAndBadParametersAreHarmless) {
    AudioMixer mixer(Mono());
    mixer.Play(1, nullptr, {});
    mixer.Play(2, std::make_shared<AudioClip>(), {});
    // Unlike a null or empty clip, which starts no voice, bad numbers still give a playing one.
    mixer.Play(3, Constant(0.5f, 100), {.volume = NAN, .pitch = -4.0f, .priority = 9999});
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_FALSE(mixer.IsPlaying(2));
    auto out = MixMono(mixer, 50);
    EXPECT_FLOAT_EQ(out[0], 0.5f);   // NaN volume reads as full
    EXPECT_NEAR(mixer.Position(3), 0.0, 1e-12);   // negative pitch holds still
}

}  // namespace
}  // namespace rw
