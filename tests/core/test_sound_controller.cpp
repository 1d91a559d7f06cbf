// Sounds and music: one player per record, restarts instead of layers, pitch, stops.
#include <gtest/gtest.h>

#include <memory>

#include "support/log_capture.h"
#include "support/world.h"
#include "core/sound_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/system/random.h"

using rw::test::LogCapture;

namespace {

// The sample count is the rate times the seconds, so Clip(2) holds 16000 samples and is still
// sounding after the half second that the restart test runs.
rw::AudioClipPtr Clip(float seconds) {
    auto clip = std::make_shared<rw::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 8000;
    clip->samples.assign(static_cast<size_t>(8000 * seconds), 0.1f);
    return clip;
}

// Gives each test one SoundController with two sounds and two musics, built anew by SetUp.
class SoundControllerTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        // A fixed seed repeats the same random pitches on each run, so the check that two pitches
        // in a row differ cannot fail now and then.
        rw::Random::InitState(7);
        auto& object = engine.CreateObject("Sound");
        // The batch is a local that lives until SetUp returns, so both lists are filled before it
        // closes.
        rw::AwakeBatch batch(engine);  // fields first, as a scene build does
        auto& c = object.AddComponent<SoundController>();
        // The volumes 0.7 and 0.5 differ from the 1.0 of the other records, so the first test can
        // tell that a player took its own record's value.
        c.sounds = {{SoundName::Sound_FoodFat, 0.7f, Clip(2), {}}, {SoundName::Sound_FailGame, 1.0f, Clip(2), {}}};
        c.musics = {{SoundName::Music_GB, 0.5f, Clip(5), {}}, {SoundName::Music_Dance, 1.0f, Clip(5), {}}};
        controller = &c;
    }
    SoundController* controller = nullptr;
};

TEST_F(SoundControllerTest, EachRecordGetsItsOwnPlayer) {
    // Two sounds and two musics make four sources.
    EXPECT_EQ(controller->sceneObject().GetComponents<rw::AudioSource>().size(), 4u);
    rw::AudioSource* food = controller->SoundPlayer(SoundName::Sound_FoodFat);
    rw::AudioSource* music = controller->MusicPlayer(SoundName::Music_GB);
    // An assert, because the lines below dereference both pointers.
    ASSERT_TRUE(food && music);
    EXPECT_EQ(food->priority, 1);
    EXPECT_FLOAT_EQ(food->volume, 0.7f);
    EXPECT_FALSE(food->playOnAwake);
    EXPECT_EQ(music->priority, 128);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_EQ(controller->SoundPlayer(SoundName::Music_GB), nullptr);  // lists are looked up by kind
}

TEST_F(SoundControllerTest, PlayingAgainRestartsTheSameSoundWithANewPitch) {
    rw::AudioSource* food = controller->SoundPlayer(SoundName::Sound_FoodFat);
    controller->PlaySound(SoundName::Sound_FoodFat, true);
    float first = food->pitch;
    // At 60 fps this is half a second. Even at the lowest pitch, 0.8, about 0.4 s of the clip
    // would have passed, which is above the 0.3 checked.
    engine.RunFrames(30);
    float before = food->time();
    EXPECT_GT(before, 0.3f);

    controller->PlaySound(SoundName::Sound_FoodFat, true);
    // A position behind the earlier one shows that the clip began again instead of carrying on.
    EXPECT_LT(food->time(), before);
    EXPECT_TRUE(food->isPlaying());
    EXPECT_NE(food->pitch, first);
    // Repeating the call samples the random range; both bounds count as valid.
    for (int i = 0; i < 50; ++i) {
        controller->PlaySound(SoundName::Sound_FoodFat, true);
        EXPECT_GE(food->pitch, 0.8f);
        EXPECT_LE(food->pitch, 1.2f);
    }
    int playing = 0;
    // Each isPlaying adds 0 or 1. After 52 plays of one name the sum must still be 1, so a repeat
    // never takes a second source.
    for (auto* s : controller->sceneObject().GetComponents<rw::AudioSource>()) playing += s->isPlaying();
    EXPECT_EQ(playing, 1);

    // Without pitch the last one stays.
    float last = food->pitch;
    controller->PlaySound(SoundName::Sound_FoodFat, false);
    // An exact comparison, since the pitch must be left untouched and not merely stay in range.
    EXPECT_EQ(food->pitch, last);
}

TEST_F(SoundControllerTest, MusicTakesItsVolumeAndLoopAndStops) {
    // 0.2 differs from the record's 0.5, so the new volume can only come from this call. It is
    // also written back into the record.
    controller->PlayMusic(SoundName::Music_GB, true, 0.2f);
    rw::AudioSource* music = controller->MusicPlayer(SoundName::Music_GB);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
    EXPECT_FLOAT_EQ(controller->musics[0].volume, 0.2f);

    // Started first, or the check below would pass even if StopSound did nothing.
    controller->PlaySound(SoundName::Sound_FailGame, false);
    controller->StopSound(SoundName::Sound_FailGame);
    controller->StopMusic(SoundName::Music_GB);
    EXPECT_FALSE(controller->SoundPlayer(SoundName::Sound_FailGame)->isPlaying());
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundControllerTest, ANameWithoutARecordDoesNothing) {
    LogCapture log;
    controller->PlaySound(SoundName::Sound_CollectKey, true);
    // A sound's name in the music list finds no record either.
    controller->PlayMusic(SoundName::Sound_CollectKey, true, 1);
    controller->StopSound(SoundName::Button_Click);
    engine.RunFrames(1);
    for (auto* s : controller->sceneObject().GetComponents<rw::AudioSource>()) EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.empty());
}

}  // namespace
