/*
 * Plays sound through SDL with the dummy driver and then with a driver that does not exist, and
 * checks what moves a source's time on in each case. While a device is attached its thread pulls
 * the mix; without one, engine frames carry playback forward. The driver variable has to be set
 * before the device starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/sdl_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/env_var.h"

namespace rw {
namespace {

// SDL's dummy driver pulls like a real device, on its own thread, without sound hardware.
TEST(SdlAudio, TheDevicePullsTheMix) {
    test::EnvVar driver("SDL_AUDIODRIVER", "dummy");
    Engine engine;
    auto& audio = engine.System<AudioSystem>();
    auto& source = engine.CreateObject("Music").AddComponent<AudioSource>();
    source.clip = audio.clips().Get("Music_Dance");
    source.loop = true;
    SdlAudioDevice device;
    ASSERT_TRUE(device.Start(audio));
    EXPECT_TRUE(audio.deviceAttached());
    source.Play();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // No engine frames run here, so the time can move only through the device's pulls; the
    // deadline turns a stuck device into a failure instead of a hang.
    while (source.time() < 0.05f && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(source.time(), 0.05f);
    device.Stop();
    EXPECT_FALSE(audio.deviceAttached());
    float stopped = source.time();
    engine.RunFrames(6);   // back to frame time: 0.1 s on
    EXPECT_NEAR(source.time(), stopped + 0.1f, 0.002f);
}

TEST(SdlAudio, NoDeviceMeansSilentNotBroken) {
    test::EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    Engine engine;
    auto& audio = engine.System<AudioSystem>();
    int errors = Log::ErrorCount();
    EXPECT_FALSE(StartSdlAudio(audio));
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_FALSE(audio.deviceAttached());
    auto& source = engine.CreateObject("Sound").AddComponent<AudioSource>();
    source.clip = audio.clips().Get("Button_Click");
    source.Play();
    // Ten frames are about 0.17 s at 60 a second, enough to pass this clip's end.
    engine.RunFrames(10);
    EXPECT_FALSE(source.isPlaying());   // ended on time without a device
    StopSdlAudio();
}

}  // namespace
}  // namespace rw
