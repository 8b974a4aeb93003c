/*
 * Mixes tones into a float buffer and turns the result into 16-bit WAV bytes. Each tone runs
 * sample by sample through oscillator, low-pass filter, envelope, gain and pan, and is summed onto
 * what the buffer already holds. Scaling and soft clipping work on the whole mix, so they belong
 * after the last tone. The noise state is local to one tone and comes from its seed, so equal
 * calls give equal samples.
 */
#include "tools/mediagen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/mediagen/common.h"

namespace mediagen {

// Rounds to whole frames before multiplying by the channels, so a stereo buffer cannot end in half
// a frame.
Buffer::Buffer(double seconds, int channelCount)
    : channels(channelCount),
      samples(size_t(std::lround(seconds * kSampleRate)) * channelCount, 0.f) {}

void Buffer::Add(size_t frame, int channel, double value) {
    if (frame >= Frames()) return;
    samples[frame * channels + (channels == 1 ? 0 : channel)] += static_cast<float>(value);
}

// Quiet mixes are raised as well as loud ones lowered: a top of 0.5 with peak 0.9 scales by 1.8. A
// silent or empty buffer is left alone, which avoids dividing by zero.
void Buffer::Normalize(double peak) {
    float top = 0;
    for (float s : samples)
        top = std::max(top, std::abs(s));
    if (top <= 0) return;
    const float k = static_cast<float>(peak / top);
    for (float& s : samples)
        s *= k;
}

// Bends every sample, not just the peaks: 0.5 becomes about 0.46 and 2.0 about 0.96.
void Buffer::SoftClip() {
    for (float& s : samples)
        s = static_cast<float>(std::tanh(s));
}

double Oscillator(Wave wave, double phase, uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::kSine:
            return std::sin(2 * kPi * p);
        case Wave::kSquare:
            return p < 0.5 ? 0.7 : -0.7;
        case Wave::kPulse25:
            return p < 0.25 ? 0.7 : -0.7;
        case Wave::kSaw:
            return 2 * p - 1;
        case Wave::kTriangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::kNoise:
            // Xorshift step, advanced once per sample whatever the phase. A state of 0 would stay
            // 0; the offset in Render keeps seed 0 away from that.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return (noise & 0xFFFF) / 32768.0 - 1;
    }
    return 0;
}

double Envelope::At(double t, double held) const {
    if (t < 0) return 0;
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1 - (1 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    // The release fades from the level reached when the hold ended, so a note let go during its
    // attack does not jump. With attack 0.1, held 0.05 and release 0.1, it starts at 0.5 and is at
    // 0.25 when t is 0.1.
    if (t > held) {
        const double r = (t - held) / std::max(1e-4, release);
        if (r >= 1) return 0;
        const double atHold = held < attack           ? held / attack
                              : held < attack + decay ? 1 - (1 - sustain) * (held - attack) / decay
                                                      : sustain;
        level = atHold * (1 - r);
    }
    return level;
}

double MidiToHz(double midi) {
    // Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {
void Render(Buffer& b, double start, const Tone& tone, uint32_t seed, size_t wrap) {
    const double length = tone.held + tone.env.release;
    const size_t first = size_t(std::lround(start * kSampleRate));
    const size_t count = size_t(std::lround(length * kSampleRate));
    uint32_t noise = seed * 2654435761u + 12345u;
    double phase = 0, filtered = 0;
    // An alpha of 1 makes the filter pass its input through unchanged.
    const double alpha = tone.lowpass > 0 ? 1 - std::exp(-2 * kPi * tone.lowpass / kSampleRate) : 1;
    // Equal-power pan: the squares of both gains add up to 1, about 0.707 each in the centre. A
    // pan outside -1..1 would take the root of a negative number.
    const double panL = std::sqrt(0.5 * (1 - tone.pan)), panR = std::sqrt(0.5 * (1 + tone.pan));
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        const double sweep = length > 0 ? std::min(1.0, t / std::max(1e-4, tone.held)) : 0;
        // The sweep ends with the hold, and the release stays at f1. Halfway from 440 to 880 is
        // about 622 Hz. f0 must not be 0, and f1 needs the same sign.
        double f = tone.f0 * std::pow(tone.f1 / tone.f0, sweep);
        if (tone.vibrato > 0)
            f *= std::pow(2.0, tone.vibrato / 12 * std::sin(2 * kPi * tone.vibratoRate * t) *
                                   std::min(1.0, t / 0.15));
        // Summing the phase keeps the wave continuous while the frequency changes.
        phase += f / kSampleRate;
        double v = Oscillator(tone.wave, phase, noise);
        filtered += alpha * (v - filtered);
        v = filtered * tone.env.At(t, tone.held) * tone.gain;
        size_t frame = first + i;
        if (wrap > 0) frame %= wrap;
        if (b.channels == 2) {
            b.Add(frame, 0, v * panL);
            b.Add(frame, 1, v * panR);
        } else {
            b.Add(frame, 0, v);
        }
    }
}
}  // namespace

void AddTone(Buffer& buffer, double start, const Tone& tone, uint32_t seed) {
    Render(buffer, start, tone, seed, 0);
}

void AddToneWrapped(Buffer& buffer, double start, const Tone& tone, uint32_t seed, size_t wrap) {
    Render(buffer, start, tone, seed, wrap);
}

std::vector<int16_t> ToPcm16(const Buffer& buffer) {
    std::vector<int16_t> out(buffer.samples.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const double v = std::clamp(double(buffer.samples[i]), -1.0, 1.0);
        // Scaling by 32767 lets both ends fit: -1 becomes -32767.
        out[i] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return out;
}

void WriteWav(const std::filesystem::path& file, const Buffer& buffer) {
    const std::vector<int16_t> pcm = ToPcm16(buffer);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the data chunk's
    // head. Numbers go out byte by byte, low byte first, whatever the machine's own order.
    std::vector<uint8_t> out(44 + size_t(dataBytes));
    size_t at = 0;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at++] = uint8_t(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out[at++] = uint8_t(v);
        out[at++] = uint8_t(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out[at++] = uint8_t(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 36 rather than 44.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(uint16_t(buffer.channels));
    u32(kSampleRate);
    u32(kSampleRate * buffer.channels * 2);
    u16(uint16_t(buffer.channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t sample : pcm)
        u16(uint16_t(sample));
    WriteBytes(file, out.data(), out.size());
}

}  // namespace mediagen
