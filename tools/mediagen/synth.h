// A small deterministic synthesiser for the sound effects and the music: oscillators,
// envelopes, noise, a one-pole filter, and a 16-bit PCM WAV writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace mediagen {

constexpr int kSampleRate = 44100;

// A mono or stereo buffer of float samples (interleaved when stereo).
struct Buffer {
    int channels = 1;
    std::vector<float> samples;
    explicit Buffer(double seconds = 0, int channelCount = 1);
    size_t Frames() const { return samples.size() / channels; }
    // Adds `value` to frame i of channel c (for mono, c is ignored); outside the buffer nothing.
    void Add(size_t frame, int channel, double value);
    // Scales to the given peak (deterministic: the same input gives the same output).
    void Normalize(double peak);
    // Soft saturation that keeps loud mixes inside the 16-bit range.
    void SoftClip();
};

enum class Wave { kSine, kSquare, kPulse25, kSaw, kTriangle, kNoise };
// One sample of a waveform at phase (in cycles); noise draws from `noise`.
double Oscillator(Wave wave, double phase, uint32_t& noise);

struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    // Level at time t (s) of a note held for `held` seconds.
    double At(double t, double held) const;
};

// A note added into the buffer: frequency sweeping from f0 to f1 (exponentially), held for
// `held` seconds, with vibrato depth in semitones, stereo pan -1..1.
struct Tone {
    Wave wave = Wave::kSine;
    double f0 = 440, f1 = 440, held = 0.2, gain = 0.5, vibrato = 0, vibratoRate = 5.5, pan = 0;
    Envelope env;
    double lowpass = 0;  // one-pole low-pass cut-off in Hz; 0 leaves the tone unfiltered
};
void AddTone(Buffer& buffer, double start, const Tone& tone, uint32_t seed = 1);
// When `wrapLength` frames is given, parts past the end are folded back to the start, so that
// a looped buffer has no gap or click at the seam.
void AddToneWrapped(Buffer& buffer, double start, const Tone& tone, uint32_t seed,
                    size_t wrapLength);

double MidiToHz(double midi);

void WriteWav(const std::filesystem::path& file, const Buffer& buffer);
// 16-bit samples of the buffer, interleaved.
std::vector<int16_t> ToPcm16(const Buffer& buffer);

}  // namespace mediagen
