#include "tools/mediagen/sounds.h"

#include <cmath>

#include "tools/mediagen/common.h"
#include "tools/mediagen/names.h"
#include "tools/mediagen/synth.h"

namespace mediagen {
namespace {

Tone Make(Wave w, double f0, double f1, double held, double gain, Envelope env = {}) {
    Tone t;
    t.wave = w;
    t.f0 = f0;
    t.f1 = f1;
    t.held = held;
    t.gain = gain;
    t.env = env;
    return t;
}
Envelope Env(double a, double d, double s, double r) {
    return {a, d, s, r};
}

// A sung or shouted vowel by additive synthesis: harmonics of a rising or falling pitch,
// weighted by three formant resonances that glide from one vowel to another.
struct Vowel {
    double f1, f2, f3;
};
void AddVoice(Buffer& b, double start, double length, double p0, double p1, Vowel v0, Vowel v1,
              double gain, double breath = 0.05) {
    const size_t first = size_t(start * kSampleRate), n = size_t(length * kSampleRate);
    std::vector<double> phase(40, 0.0);
    uint32_t noise = 777;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / n;
        const double f0 = p0 * std::pow(p1 / p0, t) *
                          (1 + 0.01 * std::sin(2 * kPi * 6 * i / double(kSampleRate)));
        const Vowel v{Lerp(v0.f1, v1.f1, t), Lerp(v0.f2, v1.f2, t), Lerp(v0.f3, v1.f3, t)};
        double s = 0;
        for (int k = 1; k < 40; ++k) {
            const double f = k * f0;
            if (f > 5000) break;
            phase[k] += f / kSampleRate;
            auto res = [f](double centre, double width) {
                const double d = (f - centre) / width;
                return 1 / (1 + d * d);
            };
            const double amp = (res(v.f1, 90) + 0.7 * res(v.f2, 120) + 0.3 * res(v.f3, 160)) / k;
            s += amp * std::sin(2 * kPi * phase[k]);
        }
        s += breath * Oscillator(Wave::kNoise, 0, noise);
        const double env = std::min(1.0, t * 12) * std::min(1.0, (1 - t) * 6);
        b.Add(first + i, 0, s * env * gain);
    }
}

const Vowel kA{800, 1250, 2600}, kI{300, 2300, 3000}, kO{500, 850, 2500}, kU{330, 1000, 2400};

void Save(int soundNumber, Buffer b, double peak = 0.85) {
    b.Normalize(peak);
    WriteWav(MediaPath(kSoundFiles[soundNumber - 1]), b);
}

// 1: a hole filled by a step: a dull thump of earth.
void HoleFilled() {
    Buffer b(0.35);
    AddTone(b, 0, Make(Wave::kSine, 160, 55, 0.12, 1.0, Env(0.002, 0.1, 0.3, 0.15)));
    Tone dirt = Make(Wave::kNoise, 1, 1, 0.1, 0.5, Env(0.001, 0.08, 0.2, 0.12));
    dirt.lowpass = 900;
    AddTone(b, 0.01, dirt, 11);
    Save(1, b);
}

// 2: an enemy buried: the last thump, then a bright rising jingle.
void Buried() {
    Buffer b(1.0);
    AddTone(b, 0, Make(Wave::kSine, 140, 45, 0.15, 1.0, Env(0.002, 0.1, 0.3, 0.15)));
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Tone t = Make(Wave::kSquare, MidiToHz(notes[i]), MidiToHz(notes[i]), 0.09, 0.35,
                      Env(0.003, 0.05, 0.6, 0.12));
        t.lowpass = 5000;
        AddTone(b, 0.15 + 0.08 * i, t);
        AddTone(b, 0.15 + 0.08 * i,
                Make(Wave::kSine, MidiToHz(notes[i] + 12), MidiToHz(notes[i] + 12), 0.09, 0.2));
    }
    AddTone(
        b, 0.47,
        Make(Wave::kTriangle, MidiToHz(88), MidiToHz(88), 0.2, 0.35, Env(0.002, 0.2, 0.3, 0.3)));
    Save(2, b);
}

// 3: a hole dug: a shovel's scrape and a clink.
void Dig() {
    Buffer b(0.4);
    Tone scrape = Make(Wave::kNoise, 1, 1, 0.16, 0.7, Env(0.01, 0.1, 0.5, 0.1));
    scrape.lowpass = 2500;
    AddTone(b, 0, scrape, 3);
    AddTone(b, 0.16, Make(Wave::kTriangle, 1800, 1500, 0.03, 0.4, Env(0.001, 0.03, 0.2, 0.12)));
    AddTone(b, 0.16, Make(Wave::kSine, 220, 90, 0.08, 0.6, Env(0.001, 0.05, 0.3, 0.08)));
    Save(3, b);
}

// 4: the watch-behind warning, looped: a two-tone alarm of whole cycles.
void Warning() {
    Buffer b(0.5);
    for (int i = 0; i < 2; ++i) {
        Tone t = Make(Wave::kSquare, i ? 660 : 880, i ? 660 : 880, 0.2, 0.5,
                      Env(0.004, 0.02, 0.9, 0.02));
        t.lowpass = 3500;
        AddTone(b, 0.25 * i, t);
    }
    Save(4, b, 0.45);
}

// 5: the transformation: a rising magical sweep with sparkles.
void Transform() {
    Buffer b(1.6);
    Tone sweep = Make(Wave::kSaw, 200, 1600, 1.1, 0.35, Env(0.05, 0.2, 0.8, 0.4));
    sweep.vibrato = 0.3;
    sweep.lowpass = 3000;
    AddTone(b, 0, sweep);
    AddTone(b, 0, Make(Wave::kSine, 400, 3200, 1.1, 0.3, Env(0.05, 0.2, 0.8, 0.4)));
    Rng rng(5);
    for (int i = 0; i < 18; ++i) {
        const double f = MidiToHz(84 + rng.Int(0, 14));
        AddTone(b, 0.05 + 0.07 * i,
                Make(Wave::kSine, f, f, 0.02, 0.25, Env(0.001, 0.05, 0.2, 0.15)));
    }
    Save(5, b);
}

// 6: the powered heroine removes an enemy: a zap, then a rising whistle as it floats away.
void Vanish() {
    Buffer b(1.7);
    Tone zap = Make(Wave::kSquare, 1200, 150, 0.2, 0.5, Env(0.001, 0.1, 0.5, 0.1));
    zap.lowpass = 4000;
    AddTone(b, 0, zap);
    Tone rise = Make(Wave::kSine, 300, 2400, 1.3, 0.45, Env(0.05, 0.3, 0.7, 0.3));
    rise.vibrato = 0.6;
    rise.vibratoRate = 9;
    AddTone(b, 0.15, rise);
    Save(6, b);
}

// 7: the capture lamp, looped: a soft pulsing bloop of one cycle.
void Capture() {
    Buffer b(0.6);
    AddTone(b, 0, Make(Wave::kSine, 330, 440, 0.12, 0.6, Env(0.005, 0.1, 0.4, 0.1)));
    AddTone(b, 0.3, Make(Wave::kSine, 330, 440, 0.12, 0.45, Env(0.005, 0.1, 0.4, 0.1)));
    Save(7, b, 0.5);
}

// 8: an enemy enters: a descending whoosh landing with a boing.
void EnemyEntry() {
    Buffer b(1.0);
    Tone whoosh = Make(Wave::kNoise, 1, 1, 0.45, 0.6, Env(0.2, 0.2, 0.6, 0.1));
    whoosh.lowpass = 1800;
    AddTone(b, 0, whoosh, 8);
    Tone boing = Make(Wave::kTriangle, 330, 110, 0.3, 0.8, Env(0.002, 0.2, 0.5, 0.2));
    boing.vibrato = 1.5;
    boing.vibratoRate = 14;
    AddTone(b, 0.45, boing);
    Save(8, b);
}

// 9: behind the entry scenes, looped: a tense drum roll over a low drone, seamless over 2 s.
void EntryBackground() {
    Buffer b(2.0);
    const size_t loop = b.Frames();
    AddToneWrapped(b, 0, Make(Wave::kSaw, 55, 55, 2.0, 0.25, Env(0.001, 0.01, 1, 0.001)), 1, loop);
    AddToneWrapped(
        b, 0, Make(Wave::kSaw, 55 * 1.5, 55 * 1.5, 2.0, 0.12, Env(0.001, 0.01, 1, 0.001)), 2, loop);
    for (int i = 0; i < 32; ++i) {
        Tone hit =
            Make(Wave::kNoise, 1, 1, 0.02, i % 4 == 0 ? 0.5 : 0.3, Env(0.001, 0.04, 0.1, 0.05));
        hit.lowpass = 2500;
        AddToneWrapped(b, 2.0 * i / 32, hit, 90 + i, loop);
    }
    for (int i = 0; i < 4; ++i)
        AddToneWrapped(b, 0.5 * i, Make(Wave::kSine, 90, 40, 0.1, 0.7, Env(0.001, 0.1, 0.3, 0.1)),
                       3, loop);
    Save(9, b, 0.75);
}

// 10: an item taken: a sparkling two-note chime and a whispered "thank you".
void ItemTaken() {
    Buffer b(0.9);
    for (int i = 0; i < 3; ++i) {
        const double f = MidiToHz(88 + 4 * i);
        AddTone(b, 0.06 * i, Make(Wave::kSine, f, f, 0.05, 0.45, Env(0.001, 0.2, 0.2, 0.3)));
        AddTone(b, 0.06 * i,
                Make(Wave::kSine, 2 * f, 2 * f, 0.05, 0.15, Env(0.001, 0.1, 0.1, 0.2)));
    }
    AddVoice(b, 0.3, 0.22, 520, 560, kO, kU, 0.35);
    AddVoice(b, 0.52, 0.3, 600, 480, kA, kO, 0.35);
    Save(10, b);
}

// 11: the clear cheer, "yay!": a bright voice with a rising pitch and sparkles.
void Cheer() {
    Buffer b(1.1);
    AddVoice(b, 0.0, 0.25, 420, 560, kI, kA, 0.6, 0.08);
    AddVoice(b, 0.28, 0.55, 620, 700, kA, kA, 0.7, 0.08);
    for (int i = 0; i < 6; ++i) {
        const double f = MidiToHz(91 + 2 * i);
        AddTone(b, 0.35 + 0.08 * i, Make(Wave::kSine, f, f, 0.03, 0.2, Env(0.001, 0.1, 0.2, 0.2)));
    }
    Save(11, b);
}

// 12: the heroine is caught: a short scream falling away.
void Scream() {
    Buffer b(0.9);
    AddVoice(b, 0, 0.75, 900, 520, kI, kA, 0.8, 0.15);
    Save(12, b);
}

// 13: game over: a slow falling melody over a low chord.
void GameOver() {
    Buffer b(3.2);
    const double notes[] = {67, 66, 65, 64, 60};
    const double lens[] = {0.35, 0.35, 0.35, 0.6, 1.2};
    double t = 0;
    for (int i = 0; i < 5; ++i) {
        Tone n = Make(Wave::kSquare, MidiToHz(notes[i]), MidiToHz(notes[i]), lens[i] * 0.9, 0.35,
                      Env(0.01, 0.1, 0.7, 0.3));
        n.vibrato = i == 4 ? 0.25 : 0.1;
        n.lowpass = 2500;
        AddTone(b, t, n);
        t += lens[i];
    }
    for (double m : {36.0, 43.0, 48.0})
        AddTone(
            b, 0,
            Make(Wave::kTriangle, MidiToHz(m), MidiToHz(m), 2.4, 0.25, Env(0.3, 0.5, 0.6, 0.6)));
    Save(13, b);
}

// 14: the heroine's entry: a magical rising arpeggio with a shimmer.
void HeroineEntry() {
    Buffer b(2.6);
    const double notes[] = {60, 64, 67, 72, 76, 79, 84, 88};
    for (int i = 0; i < 8; ++i) {
        const double f = MidiToHz(notes[i]);
        AddTone(b, 0.12 * i, Make(Wave::kTriangle, f, f, 0.1, 0.4, Env(0.003, 0.1, 0.5, 0.5)));
        AddTone(b, 0.12 * i,
                Make(Wave::kSine, 2 * f, 2 * f, 0.05, 0.12, Env(0.003, 0.1, 0.5, 0.4)));
    }
    Tone shimmer =
        Make(Wave::kSine, MidiToHz(96), MidiToHz(96), 1.2, 0.15, Env(0.3, 0.3, 0.6, 0.4));
    shimmer.vibrato = 0.5;
    shimmer.vibratoRate = 11;
    AddTone(b, 0.9, shimmer);
    for (double m : {72.0, 76.0, 79.0})
        AddTone(
            b, 1.0,
            Make(Wave::kTriangle, MidiToHz(m), MidiToHz(m), 1.0, 0.2, Env(0.05, 0.3, 0.6, 0.5)));
    Save(14, b);
}

}  // namespace

std::vector<std::function<void()>> SoundJobs() {
    return {[] {
                HoleFilled();
                Buried();
                Dig();
                Warning();
                Capture();
                EnemyEntry();
                EntryBackground();
            },
            [] {
                Transform();
                Vanish();
                GameOver();
                HeroineEntry();
            },
            [] {
                ItemTaken();
                Cheer();
                Scream();
            }};
}

}  // namespace mediagen
