#pragma once
// The SDL audio device: opens the default output (48 kHz stereo float asked; whatever the
// device gives is taken) and pulls the mix from an AudioSystem on SDL's audio thread.
// With no device (SDL_AUDIODRIVER=dummy, no sound card, a failing driver) Start returns false
// after one warning line and the game runs silent.
#include <memory>

namespace rw {

class AudioOutput;
class AudioSystem;

struct SdlAudioConfig {
    int sampleRate = 48000;
    int channels = 2;
    int bufferFrames = 1024;   // about 21 ms at 48 kHz
};

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Start(AudioSystem& audio, SdlAudioConfig config = {});
    void Stop();
    bool running() const { return device_ != 0; }

private:
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0;
    std::shared_ptr<AudioOutput> output_;
    bool floatFormat_ = true;
    bool ownsSubsystem_ = false;
};

// One device for the run, for main(): Start after the engine exists, Stop before it goes.
bool StartSdlAudio(AudioSystem& audio);
void StopSdlAudio();

}  // namespace rw
