// The mixer's cost: one device buffer (1024 stereo frames at 48 kHz, 21 ms of sound) with N voices.
// "realtime" is how many times faster than playback the mix runs; the device needs it well above 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/clip_library.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const size_t frames = 1024;
    rw::AudioMixer mixer;
    auto clip = std::make_shared<const rw::AudioClip>(rw::SynthesizeClip("Music_GB"));
    for (int i = 0; i < voices; ++i) {
        rw::VoiceParams p;
        p.loop = true;
        p.pitch = 0.8f + 0.01f * float(i);   // resampling on every voice
        mixer.Play(rw::AudioMixer::VoiceId(i + 1), clip, p);
    }
    std::vector<float> out(frames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    const double bufferSeconds = double(frames) / 48000.0;
    state.counters["voices"] = voices;
    state.counters["realtime"] = benchmark::Counter(bufferSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// Synthesising every game clip at start-up, which the first scene waits for.
void BM_SynthesiseMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rw::SynthesizeClip("Music_GB").samples.data());
}
BENCHMARK(BM_SynthesiseMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
