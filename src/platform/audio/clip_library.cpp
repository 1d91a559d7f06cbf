/*
 * Makes mono clips by adding tones and filtered noise into a buffer, and hands them out by name
 * from a cache. A lookup tries the library's own map, then a WAV under the content folder, then a
 * process-wide map of synthesised clips keyed by name and rate. On a miss there, Make picks a
 * recipe, a Canvas sums its parts and Finish scales the result to a set peak. Get holds the
 * library's mutex while it takes the process-wide one, so code under the second lock must not call
 * back into a library.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/audio/wav.h"
#include "platform/engine/log.h"

namespace rw {
namespace {

constexpr double kTau = 6.283185307179586;

// Blip casts a number from 0 to 3 to this type, so a wave added or removed here needs the same
// change in its modulo.
enum class Wave { Sine, Triangle, Square, Saw };

// Small deterministic noise so every run makes the same clips.
struct Noise {
    uint32_t state;
    // A xorshift state of zero stays zero for good, so a zero seed is swapped for a fixed non-zero
    // constant.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing the 32-bit state by 2^31 gives 0 to 2, and the subtraction centres that on
        // zero, so the result lies in -1 to 1.
        return float(state) / 2147483648.0f - 1.0f;
    }
};

double Osc(Wave wave, double phase) {
    // Keeping only the fraction lets callers pass a phase that grows without limit; 3.25 turns
    // reads the wave at 0.25.
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTau * p);
        // The triangle starts at its peak: p = 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case Wave::Triangle: return 4.0 * std::abs(p - 0.5) - 1.0;
        // Square and saw stop at 0.6 and 0.7, so at the same gain they peak lower than a sine or
        // triangle.
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
        case Wave::Saw: return (2.0 * p - 1.0) * 0.7;
    }
    return 0;
}

// Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz and 60 about 261.6 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A buffer of one mono clip being drawn.
class Canvas {
public:
    // The length is fixed here, rounded up to a whole sample. The buffer starts silent because
    // every sound is added to what is already there.
    Canvas(int rate, double seconds) : rate_(rate), data_(size_t(std::ceil(seconds * rate)), 0.0f) {}

    // A tone gliding from f0 to f1 Hz, with attack and exponential-ish decay to the end.
    void Tone(double start, double length, double f0, double f1, Wave wave, double gain, double attack = 0.005,
              double vibrato = 0) {
        // Phase is summed sample by sample because the frequency changes on the way; multiplying
        // the current frequency by t would bend the glide to the wrong pitch.
        double phase = 0;
        Each(start, length, [&](double t, double u) {
            double f = f0 + (f1 - f0) * u;
            // Vibrato is a share of the pitch swung six times a second: 0.02 moves a 500 Hz tone
            // between 490 and 510 Hz.
            if (vibrato > 0) f *= 1.0 + vibrato * std::sin(kTau * 6.0 * t);
            phase += f / rate_;
            return Osc(wave, phase) * Envelope(t, length, attack) * gain;
        });
    }
    // A bell: a sine with a quieter inharmonic partial, long decay.
    void Bell(double start, double length, double hz, double gain) {
        Tone(start, length, hz, hz, Wave::Sine, gain, 0.002);
        // The partial ends at 60% of the bell's length, so the tail is the pure sine alone.
        Tone(start, length * 0.6, hz * 2.76, hz * 2.76, Wave::Sine, gain * 0.3, 0.002);
    }
    // Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
    void NoiseBurst(double start, double length, double c0, double c1, double gain, uint32_t seed,
                    double attack = 0.002) {
        // Each burst starts its own generator, so its noise depends on the seed alone and not on
        // what was drawn before it.
        Noise noise(seed);
        double y = 0;
        Each(start, length, [&](double t, double u) {
            double c = c0 + (c1 - c0) * u;
            // The output moves the share c of the way to each new noise value. At c = 1 the noise
            // passes unchanged; a small c gives a duller and also quieter sound.
            y += c * (noise.Next() - y);
            return y * Envelope(t, length, attack) * gain;
        });
    }
    // A kick: a fast downward sine sweep.
    void Kick(double start, double gain) { Tone(start, 0.18, 130, 45, Wave::Sine, gain, 0.001); }

    // Scales the whole buffer so its loudest sample lands on peak, which makes the gains in a
    // recipe matter only relative to each other. With a maximum of 1.6 and a peak of 0.8 every
    // sample is halved. A silent buffer skips the scaling, as it would divide by zero. The samples
    // are moved out, so a canvas can be finished only once.
    AudioClip Finish(std::string name, float peak) {
        float maxAbs = 0;
        for (float s : data_) maxAbs = std::max(maxAbs, std::abs(s));
        if (maxAbs > 0) {
            for (float& s : data_) s *= peak / maxAbs;
        }
        AudioClip clip;
        clip.name = std::move(name);
        clip.sampleRate = rate_;
        clip.channels = 1;
        clip.samples = std::move(data_);
        return clip;
    }

private:
    // A linear rise over the attack times a squared fall to zero at length; halfway through, the
    // fall alone gives 0.25. Starting and ending at zero avoids clicks.
    static double Envelope(double t, double length, double attack) {
        double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        double left = std::max(0.0, 1.0 - t / length);
        return a * left * left;
    }
    template <class F>
    void Each(double start, double length, F&& sample) {
        // A negative start is moved to 0 without shortening the sound, and whatever would run past
        // the end of the buffer is dropped.
        size_t first = size_t(std::max(0.0, start) * rate_);
        size_t count = size_t(length * rate_);
        for (size_t i = 0; i < count && first + i < data_.size(); ++i) {
            double t = double(i) / rate_;
            // Adding rather than assigning is what mixes overlapping sounds. The callback gets the
            // time in seconds and the share of the length done, from 0 up to 1.
            data_[first + i] += float(sample(t, t / length));
        }
    }

    int rate_;
    std::vector<float> data_;
};

// The hash is 32-bit FNV-1a written out, so a name gives the same sound on every run and platform,
// which std::hash does not promise. From it come a pitch of 300 to 1199 Hz, one of four waves, a
// length of 0.1 to 0.299 s and a glide up or down.
AudioClip Blip(const std::string& name, int rate) {
    // Distinct for every name: pitch, wave, length and glide from the name's hash.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    double hz = 300.0 + double(h % 900);
    auto wave = Wave(int((h >> 10) % 4));
    double length = 0.1 + double((h >> 12) % 200) / 1000.0;
    double glide = ((h >> 20) & 1) ? 1.5 : 0.66;
    Canvas c(rate, length);
    c.Tone(0, length, hz, hz * glide, wave, 1.0);
    return c.Finish(name, 0.7f);
}

// Here length is the time until the landing, and the extra 0.3 s leaves room for the 0.28 s thud.
// With 0.45 the whoosh fills 0 to 0.45 s, the voice runs from 0.02 to 0.38 s and the thud from
// 0.45 to 0.73 s. The voice pitch doubles as the noise seed, so each voice gets its own whoosh.
AudioClip FallDown(const std::string& name, int rate, double voiceHz, double thudHz, double length) {
    Canvas c(rate, length + 0.3);
    c.NoiseBurst(0, length, 0.02, 0.25, 0.6, uint32_t(voiceHz), 0.08);      // whoosh
    c.Tone(0.02, length * 0.8, voiceHz, voiceHz * 0.55, Wave::Triangle, 0.5, 0.02, 0.02);  // "whoa"
    c.Tone(length, 0.28, thudHz, thudHz * 0.4, Wave::Sine, 1.0, 0.001);       // landing
    c.NoiseBurst(length, 0.12, 0.3, 0.05, 0.4, 77);
    return c.Finish(name, 0.8f);
}

// A cheerful loop: 4 bars at 120 bpm over C G Am F, bass, off-beat chords, a melody, hats.
AudioClip MusicGB(const std::string& name, int rate) {
    const double beat = 0.5;
    // Sixteen beats of half a second make exactly 8 s. The last chord ends at 7.975 s, so the
    // loop's seam falls in silence.
    Canvas c(rate, 16 * beat);
    const int roots[4] = {48, 43, 45, 41};
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
    const int melody[16] = {72, 76, 79, 76, 74, 79, 83, 79, 76, 72, 76, 81, 77, 76, 74, 72};
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            double t = (bar * 4 + b) * beat;
            c.Tone(t, beat * 0.9, NoteHz(roots[bar]), NoteHz(roots[bar]), Wave::Triangle, 0.5);
            for (int n : chords[bar]) c.Tone(t + beat / 2, beat * 0.45, NoteHz(n), NoteHz(n), Wave::Square, 0.07);
            c.Tone(t, beat * 0.8, NoteHz(melody[bar * 4 + b]), NoteHz(melody[bar * 4 + b]), Wave::Sine, 0.3, 0.01);
            c.NoiseBurst(t + beat / 2, 0.04, 0.9, 0.9, 0.08, uint32_t(bar * 4 + b + 1));
        }
    }
    return c.Finish(name, 0.7f);
}

// A dance loop: 4 bars at 128 bpm, four-on-the-floor kick, claps, off-beat bass, stabs.
AudioClip MusicDance(const std::string& name, int rate) {
    const double beat = 60.0 / 128.0;
    // At 128 bpm a beat lasts 0.46875 s and the loop 7.5 s. The length must stay a whole number of
    // beats or the kick would stumble at each repeat.
    Canvas c(rate, 16 * beat);
    const int roots[4] = {45, 41, 48, 43};
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            double t = (bar * 4 + b) * beat;
            c.Kick(t, 0.9);
            if (b % 2 == 1) c.NoiseBurst(t, 0.12, 0.6, 0.3, 0.35, uint32_t(100 + bar * 4 + b));
            double hz = NoteHz(roots[bar]);
            c.Tone(t + beat / 2, beat * 0.45, hz, hz, Wave::Saw, 0.35);
            c.NoiseBurst(t + beat / 2, 0.03, 1.0, 1.0, 0.1, uint32_t(200 + bar * 4 + b));
            if (b == 0 || b == 3) {
                for (int n : {12, 16, 19}) {
                    // The three steps build a major chord two octaves above the bass: root 45
                    // gives notes 69, 73 and 76.
                    double s = NoteHz(roots[bar] + 12 + n);
                    // The stab on the last beat ends exactly at the end of the buffer, where its
                    // envelope has reached zero.
                    c.Tone(t + beat * 0.75, beat * 0.25, s, s, Wave::Square, 0.06);
                }
            }
        }
    }
    return c.Finish(name, 0.7f);
}

// Names are compared exactly, case included, and a name without a recipe falls through to Blip, so
// this returns a clip for whatever it is given.
AudioClip Make(const std::string& name, int rate) {
    if (name == "Music_GB") return MusicGB(name, rate);
    if (name == "Music_Dance") return MusicDance(name, rate);
    if (name == "Button_Click") {
        Canvas c(rate, 0.05);
        c.Tone(0, 0.05, 1500, 1100, Wave::Square, 1.0, 0.001);
        return c.Finish(name, 0.6f);
    }
    if (name == "Sound_FoodThin") {   // a light pop
        Canvas c(rate, 0.14);
        c.Tone(0, 0.14, 420, 950, Wave::Sine, 1.0, 0.002);
        return c.Finish(name, 0.8f);
    }
    if (name == "Sound_FoodFat") {    // a chomp: crunchy bursts over a low thump
        Canvas c(rate, 0.28);
        c.Tone(0, 0.16, 190, 110, Wave::Sine, 0.8, 0.002);
        // The bursts start at 0.02, 0.09 and 0.16 s and last 0.06 s, which leaves a short gap
        // between bites. Separate seeds keep them from sounding identical.
        for (int i = 0; i < 3; ++i) c.NoiseBurst(0.02 + i * 0.07, 0.06, 0.7, 0.2, 0.7, uint32_t(31 + i));
        return c.Finish(name, 0.8f);
    }
    if (name == "Sound_FallDownFatPlayer") return FallDown(name, rate, 220, 85, 0.45);
    if (name == "Sound_FallDownThin1Player") return FallDown(name, rate, 620, 150, 0.30);
    if (name == "Sound_FallDownThin2Player") return FallDown(name, rate, 720, 170, 0.35);
    if (name == "Sound_FallDownThin3Player") return FallDown(name, rate, 540, 135, 0.25);
    if (name == "Sound_WinGame") {    // a rising major arpeggio with a held top note
        Canvas c(rate, 1.1);
        const int notes[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            // Notes start 0.12 s apart but last 0.2 s, so they overlap; the last runs from 0.36 to
            // 1.06 s, inside the 1.1 s buffer.
            double len = i == 3 ? 0.7 : 0.2;
            c.Tone(i * 0.12, len, NoteHz(notes[i]), NoteHz(notes[i]), Wave::Triangle, 0.6);
            c.Tone(i * 0.12, len, NoteHz(notes[i] + 12), NoteHz(notes[i] + 12), Wave::Sine, 0.2);
        }
        return c.Finish(name, 0.8f);
    }
    if (name == "Sound_UpgradeSkin") {   // sparkle: quick rising bell pings
        Canvas c(rate, 0.8);
        // Each ping is three semitones above the one before, and the sixth ends at 0.75 s.
        for (int i = 0; i < 6; ++i) c.Bell(i * 0.06, 0.45, NoteHz(79 + i * 3), 0.5);
        c.NoiseBurst(0, 0.5, 0.95, 0.6, 0.06, 9);
        return c.Finish(name, 0.8f);
    }
    if (name == "Sound_FailGame") {   // a falling "wah wah wah waah"
        Canvas c(rate, 1.7);
        const int notes[4] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            double len = i == 3 ? 0.9 : 0.3;
            double hz = NoteHz(notes[i] - 12);
            // Only the last note bends down and wavers. It starts at 0.96 s and would last until
            // 1.86 s, so the buffer cuts it at 1.7 s, when its envelope is down to about 3%.
            c.Tone(i * 0.32, len, hz, i == 3 ? hz * 0.94 : hz, Wave::Saw, 0.6, 0.03, i == 3 ? 0.015 : 0.0);
        }
        return c.Finish(name, 0.8f);
    }
    if (name == "Sound_CollectKey") {   // two bright dings
        Canvas c(rate, 0.5);
        c.Bell(0, 0.25, NoteHz(88), 0.6);
        c.Bell(0.1, 0.4, NoteHz(95), 0.6);
        return c.Finish(name, 0.8f);
    }
    return Blip(name, rate);
}

}  // namespace

// The floor of 8000 keeps a zero or negative rate from reaching the divisions by rate and the
// buffer size. The clip carries the raised rate, not the one asked for.
AudioClip SynthesizeClip(const std::string& name, int sampleRate) { return Make(name, std::max(8000, sampleRate)); }

void AudioClipLibrary::SetContentDir(std::string dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    contentDir_ = std::move(dir);
    // Cached clips may have come from the old folder, so they are dropped and looked up again on
    // the next Get.
    clips_.clear();
}

// Clips already handed out live on through their shared pointers. WAV files are read again
// afterwards, while synthesised sounds come back from the process-wide map without being remade.
void AudioClipLibrary::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    clips_.clear();
}

namespace {

// Synthesis is pure and the music loops take a while to make, so each sound is made once per
// process and shared by every library (every engine) that asks for it.
AudioClipPtr Synthesized(const std::string& name, int sampleRate) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, AudioClipPtr> made;
    std::lock_guard<std::mutex> lock(mutex);
    // The subscript inserts an empty slot on the first request, and the reference lets the next
    // line fill it in place. The lock is held during synthesis, so two threads asking for the same
    // sound make it once, and requests for other sounds wait meanwhile.
    AudioClipPtr& clip = made[{name, sampleRate}];
    if (!clip) clip = std::make_shared<const AudioClip>(SynthesizeClip(name, sampleRate));
    return clip;
}

}  // namespace

// The first answer for a name is kept, fallback included: a WAV added later is not noticed until
// SetContentDir or Clear, and a broken one is logged once, not on every call. The lock covers
// loading too, so a first request can hold up other callers.
AudioClipPtr AudioClipLibrary::Get(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;

    AudioClipPtr clip;
    // Only plain names map to files, so a name can never reach outside audio/.
    bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    if (!contentDir_.empty() && plain) {
        std::filesystem::path path = std::filesystem::path(contentDir_) / "audio" / (name + ".wav");
        std::error_code ec;
        // With the error_code overload a path that cannot be examined counts as no file instead of
        // throwing.
        if (std::filesystem::is_regular_file(path, ec)) {
            std::string error;
            if (auto loaded = LoadWav(path.string(), error)) {
                loaded->name = name;
                clip = std::make_shared<const AudioClip>(std::move(*loaded));
            } else {
                Log::Warning("audio: " + error + "; using the built-in sound");
            }
        }
    }
    if (!clip) clip = Synthesized(name, sampleRate_);
    clips_[name] = clip;
    return clip;
}

}  // namespace rw
