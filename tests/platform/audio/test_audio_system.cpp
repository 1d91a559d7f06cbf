/*
 * Checks the clip library by itself and then sound sources inside a running engine. Playing a
 * source starts a voice in the mixer behind the system's output. Without a device the engine's
 * frames move the voices on; with one attached, only its renders do. Changes to a source's fields
 * reach the mixer when a frame ends, so the order of field changes, frames and renders matters in
 * these tests. The rest checks that voices and registrations go when their object or the engine
 * does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/wav.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace rw {
namespace {

const char* const kGameSounds[] = {
    "Music_GB", "Music_Dance", "Button_Click", "Sound_FoodThin", "Sound_FoodFat",
    "Sound_FallDownFatPlayer", "Sound_FallDownThin1Player", "Sound_FallDownThin2Player",
    "Sound_FallDownThin3Player", "Sound_WinGame", "Sound_UpgradeSkin", "Sound_FailGame",
    "Sound_CollectKey", "SomethingNew", "SomethingElse",
};

// A fingerprint of the sound: length and a coarse sample sum.
std::pair<size_t, long> Fingerprint(const AudioClip& c) {
    double sum = 0;
    for (size_t i = 0; i < c.samples.size(); i += 7) sum += std::abs(c.samples[i]);
    // Clips count as alike only when both the length and the sum, cut to thousandths, agree.
    return {c.samples.size(), long(sum * 1000)};
}

TEST(ClipLibrary, EveryNameGetsAnAudibleDistinctClip) {
    AudioClipLibrary library;
    std::set<std::pair<size_t, long>> seen;
    for (const char* name : kGameSounds) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = library.Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 48000);
        EXPECT_GT(clip->length(), 0.03f);
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // The insert fails when an earlier name already gave the same fingerprint.
        EXPECT_TRUE(seen.insert(Fingerprint(*clip)).second) << "sounds like another clip";
        // This compares pointers, so the second call must hand back the very same clip and not an
        // equal one.
        EXPECT_EQ(library.Get(name), clip);   // made once
    }
    EXPECT_GT(library.Get("Music_GB")->length(), 4.0f);   // music loops are long
}

// Gives each test an empty content folder with its audio subfolder, and catches the log so that
// warnings can be counted.
struct ContentDir : ::testing::Test {
    test::TempDir dir{"rw_test_audio_content"};
    test::LogCapture log;
    void SetUp() override { std::filesystem::create_directories(dir / "audio"); }
};

TEST_F(ContentDir, AWavFileReplacesTheSynthesisedClip) {
    std::string error;
    // Three samples at 22050 set this clip apart from the built-in ones, which come at 48000 and
    // are far longer.
    ASSERT_TRUE(SaveWav16((dir / "audio" / "Sound_FoodFat.wav").string(), {"", 22050, 1, {0.5f, -0.5f, 0.25f}}, error));
    test::WriteFile(dir / "audio" / "Sound_WinGame.wav", "not audio");
    AudioClipLibrary library;
    library.SetContentDir(dir.path().string());
    AudioClipPtr fat = library.Get("Sound_FoodFat");
    EXPECT_EQ(fat->name, "Sound_FoodFat");
    EXPECT_EQ(fat->sampleRate, 22050);
    EXPECT_EQ(fat->samples.size(), 3u);
    EXPECT_GT(library.Get("Sound_WinGame")->samples.size(), 1000u);   // broken file: built-in sound
    // The broken file accounts for the one warning; the good file adds none.
    EXPECT_EQ(log.warnings().size(), 1u);
    // Followed as a path, this name would lead back to the three-sample file, so a longer clip
    // shows that it was not.
    EXPECT_GT(library.Get("../audio/Sound_FoodFat")->samples.size(), 3u);   // no paths through names
}

struct AudioEngine : test::WorldTest {
    // Both references are taken from the engine of the base class, which is built before these
    // members.
    AudioSystem& audio = engine.System<AudioSystem>();
    SceneObject& object = engine.CreateObject("Sound");

    AudioSource& Source(float value, size_t frames) {
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(frames, value);
        auto& s = object.AddComponent<AudioSource>();
        s.clip = clip;
        return s;
    }
    // Renders 16 stereo frames and returns the first left sample. With a device attached, each
    // call also moves the voices on by 16 frames.
    float RenderOne() {
        std::vector<float> out(2 * 16);
        audio.output()->Render(out.data(), 16);
        return out[0];
    }
};

TEST_F(AudioEngine, WithoutADeviceSoundsEndOnTime) {
    AudioSource& s = Source(0.5f, 48000 / 2);   // half a second
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // Half a second is 30 frames at 60 a second. The checks fall after frames 29 and 31, so
    // rounding at the end itself does not matter.
    engine.RunFrames(29);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 29 / 60.0f, 0.001f);
    engine.RunFrames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioEngine, PlayRestartsStopStopsAndDisableStops) {
    AudioSource& s = Source(0.5f, 48000);
    s.loop = true;
    s.Play();
    engine.RunFrames(30);
    s.Play();
    // Half a second had gone by, so a time of 0 shows that Play starts again and does not carry
    // on.
    EXPECT_EQ(s.time(), 0.0f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    object.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    // The mixer is asked as well, because a source that reports silence could still leave its
    // voice running there.
    EXPECT_EQ(audio.output()->With([](AudioMixer& m) { return m.playingVoices(); }), 0);
}

TEST_F(AudioEngine, FieldChangesReachTheDeviceAtTheFramesEnd) {
    audio.output()->SetDeviceAttached(true);   // a test stands in for the device
    AudioSource& s = Source(0.5f, 48000);
    s.Play();
    EXPECT_FLOAT_EQ(RenderOne(), 0.5f);
    s.volume = 0.5f;
    // No frame has ended since the change, so the old volume is still heard.
    EXPECT_FLOAT_EQ(RenderOne(), 0.5f);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(RenderOne(), 0.25f);
    s.mute = true;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(RenderOne(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
    // Four renders of 16 frames, the muted one included. The two engine frames would have added
    // 1600 more.
    EXPECT_NEAR(s.time(), 4 * 16.0f / 48000, 1e-6f);   // only the device's renders move it on
}

TEST_F(AudioEngine, PlayOnAwakeAndDestroyedSources) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(4800, 0.1f);
    SceneObject& other = engine.CreateObject("Other");
    auto& s = other.AddComponent<AudioSource>();
    EXPECT_FALSE(s.isPlaying());   // playOnAwake is off by default
    {
        // The batch holds Awake back until the scope ends, so the clip and playOnAwake are already
        // set when it runs.
        AwakeBatch batch(engine);
        auto& auto_ = object.AddComponent<AudioSource>();
        auto_.clip = clip;
        auto_.playOnAwake = true;
    }
    EXPECT_TRUE(object.GetComponent<AudioSource>()->isPlaying());
    // The source on the other object counts too, though it was never played.
    EXPECT_EQ(audio.sourceCount(), 2);
    engine.DestroyImmediate(object);
    EXPECT_EQ(audio.sourceCount(), 1);
    EXPECT_EQ(audio.output()->With([](AudioMixer& m) { return m.playingVoices(); }), 0);
}

TEST_F(AudioEngine, ASourcePlayedBeforeItsAwakeLeavesWithItsObject) {
    object.SetActive(false);   // never awoken, so it never gets OnDestroy
    AudioSource& s = Source(0.5f, 48000);
    s.Play();
    // Play alone has registered the source, so its removal cannot depend on the usual end-of-life
    // call.
    EXPECT_EQ(audio.sourceCount(), 1);
    engine.Destroy(object);
    engine.RunFrames(2);       // the frame's end reads every registered source
    EXPECT_EQ(audio.sourceCount(), 0);
    EXPECT_EQ(audio.output()->With([](AudioMixer& m) { return m.playingVoices(); }), 0);
}

TEST(AudioSystemLifetime, TheOutputOutlivesTheEngineSilently) {
    std::shared_ptr<AudioOutput> output;
    {
        Engine engine;
        auto& audio = engine.System<AudioSystem>();
        // This shared pointer keeps the output alive after the engine's scope has closed.
        output = audio.output();
        auto& s = engine.CreateObject("Music").AddComponent<AudioSource>();
        s.clip = audio.clips().Get("Music_GB");
        // Looping rules out that the silence below comes from the music having run out.
        s.loop = true;
        s.Play();
    }
    // Filled with ones, so Render has to write the zeros itself; leaving the buffer alone would
    // fail.
    std::vector<float> out(64, 1.0f);
    output->Render(out.data(), 32);   // what a device thread still holding it would do
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace rw
