#include "platform/backend/sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"

namespace rw {
namespace {

#if defined(__linux__)
// ALSA prints its own errors to stderr when there is no sound card. A silent run is normal
// here and SDL's error text says the same in our warning, so ALSA's lines are dropped.
extern "C" void AlsaQuiet(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // The same library SDL loads; kept open for the handler's sake.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaQuiet);
}
#else
void QuietAlsa() {}
#endif

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Stop(); }

bool SdlAudioDevice::Start(AudioSystem& audio, SdlAudioConfig config) {
    Stop();
    QuietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silent");
            return false;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = config.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(config.channels);
    want.samples = Uint16(config.bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device's own rate and sample format are taken as offered; the mixer adapts.
    int allow = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allow);
    if (device != 0 && have.format != AUDIO_F32SYS && have.format != AUDIO_S16SYS) {
        SDL_CloseAudioDevice(device);
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device == 0 || (have.channels != 1 && have.channels != 2)) {
        if (device != 0) SDL_CloseAudioDevice(device);
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silent");
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    output_ = audio.output();
    floatFormat_ = have.format == AUDIO_F32SYS;
    output_->SetFormat(have.freq, have.channels);
    device_ = device;
    output_->SetDeviceAttached(true);
    SDL_PauseAudioDevice(device, 0);
    Log::Info("audio: " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels");
    return true;
}

void SdlAudioDevice::Stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);   // waits for a running callback
        device_ = 0;
    }
    // Only the shared output is touched: the AudioSystem may be gone already.
    if (output_) output_->SetDeviceAttached(false);
    output_.reset();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    if (!device->output_) {
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    const int channels = device->output_->channels();
    if (device->floatFormat_) {
        device->output_->Render(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float) / size_t(channels));
    } else {
        device->output_->RenderS16(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t) / size_t(channels));
    }
}

namespace {
SdlAudioDevice& RunDevice() {
    static SdlAudioDevice device;
    return device;
}
}  // namespace

bool StartSdlAudio(AudioSystem& audio) { return RunDevice().Start(audio); }
void StopSdlAudio() { RunDevice().Stop(); }

}  // namespace rw
