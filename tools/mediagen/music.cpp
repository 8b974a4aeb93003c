/*
 * Composes short looping tracks and one fanfare from fixed parameters, synthesises them and
 * encodes them to MP3. A Style holds what sets one track apart; Compose turns its seed and
 * progression into a melody of scale indices, and Arrange turns those into pitches and adds pad,
 * bass, arpeggio and drums. EncodeMp3 then levels the finished buffer and writes the file. Melody
 * notes stay scale indices until Arrange, so key and tempo can change without changing the tune.
 * MusicJobs wraps each track in a job of its own, and the work happens only when the job is
 * called.
 */
#include "tools/mediagen/music.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/mediagen/common.h"
#include "tools/mediagen/synth.h"

namespace mediagen {
namespace {

struct Style {
    int root;  // MIDI note of the key's tonic, melody octave
    bool minor;
    double bpm;
    // Arrange reads entries 0 to 7 for every track, so a shorter list would be read past its end.
    // Degrees count from 0, the tonic.
    std::vector<int> progression;  // scale degree of each bar's chord, 8 bars (played twice)
    Wave lead;
    int drums;  // 0 none, 1 light, 2 driving
    bool arpeggio;
    // Feeds the random choices in Compose; another seed gives another tune over the same chords.
    uint32_t seed;
    double vibrato = 0.12;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Index 0 is the tonic, and each 7 steps are an octave. The (index - 6) / 7 branch rounds down for
// negative indices, where plain division would round toward zero. With root 60 in major, index 8
// gives octave 1 and 60 + 2 + 12 = 74; index -1 gives octave -1, scale entry 6 and 60 + 11 - 12 =
// 59.
int ScaleNote(const Style& s, int index) {
    const int* scale = s.minor ? kMinor : kMajor;
    const int octave = index >= 0 ? index / 7 : (index - 6) / 7;
    return s.root + scale[index - octave * 7] + 12 * octave;
}

bool IsChordTone(int index, int degree) {
    // The second modulo makes negative differences positive: index 2 against degree 5 is -3, which
    // becomes 4, the fifth of that chord.
    const int rel = ((index - degree) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

// A chord tone is at most one step away, so a note already on the chord stays. Between two equally
// near tones the lower is tried first and wins ties: from 8 on degree 0, 7 is chosen unless the
// random extra cost falls on 7 and not on 9.
int NearestChordTone(int from, int degree, Rng& rng) {
    int best = from, bestDistance = 99;
    for (int d = -3; d <= 3; ++d)
        if (IsChordTone(from + d, degree)) {
            const int distance = std::abs(d) * 2 + (rng.Uniform() < 0.3 ? 1 : 0);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = from + d;
            }
        }
    // The range takes precedence over the chord, since the clamp comes last: 14 on degree 0 is a
    // chord tone but comes back as 12, which is not.
    return std::clamp(best, 2, 12);
}

struct Note {
    double beat, length;  // in beats
    int index;            // scale index of the melody
};

// Rhythms of one bar in eighths.
const std::vector<std::vector<int>> kRhythms = {{2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {3, 1, 2, 2},
                                                {2, 2, 2, 2},    {1, 1, 2, 1, 1, 2}, {2, 1, 1, 4},
                                                {3, 3, 2}};

// One bar of melody: strong notes on chord tones, the others step toward them.
std::vector<Note> MelodyBar(const std::vector<int>& rhythm, int bar, int degree, int& index,
                            Rng& rng, const std::vector<int>* contour) {
    // The caller's index is updated in place, so each bar carries on from the last note of the one
    // before. Positions count in eighths and every rhythm adds up to 8, which fills the bar
    // exactly.
    std::vector<Note> out;
    int pos = 0;
    for (size_t i = 0; i < rhythm.size(); ++i) {
        // Strong positions are eighths 0 and 4, the first and third beats. A note that starts
        // elsewhere, such as the second one in {3, 3, 2}, is weak.
        const bool strong = pos % 4 == 0;
        if (contour != nullptr && i < contour->size()) {
            index += (*contour)[i];
            // Subtracting the step twice reverses it: from 11 a step of +3 gives 14, then 8. The
            // clamp below catches steps so wide that the reversed one leaves the range as well.
            if (index < 2 || index > 12) index -= 2 * (*contour)[i];  // mirror at the range ends
            index = std::clamp(index, 2, 12);
            if (strong && !IsChordTone(index, degree)) index = NearestChordTone(index, degree, rng);
        } else if (strong) {
            index = NearestChordTone(index + rng.Int(-2, 2), degree, rng);
        } else {
            // Steps mostly by one, leaning back toward the middle of the range.
            int step = rng.Uniform() < 0.75 ? 1 : 2;
            // The chance of going down is 0.5 at index 7, 0.74 at 9 and clamped to 1 at 12, while
            // at 2 it is 0.
            const double down = Clamp01(0.5 + (index - 7) * 0.12);
            if (rng.Uniform() < down) step = -step;
            if (index + step > 12 || index + step < 2) step = -step;
            index += step;
        }
        out.push_back({bar * 4 + pos / 2.0, rhythm[i] / 2.0, index});
        pos += rhythm[i];
    }
    return out;
}

// The first entry is 0, so a replayed motif starts from wherever the melody stands by then. The
// later entries are the intervals between neighbouring notes.
std::vector<int> Contour(const std::vector<Note>& notes) {
    std::vector<int> steps;
    for (size_t i = 0; i < notes.size(); ++i)
        steps.push_back(i == 0 ? 0 : notes[i].index - notes[i - 1].index);
    return steps;
}

// Sixteen bars: A A' B A'' ending on the dominant, then A A' B' A'' with B lifted a step and
// a full cadence on the tonic, so that the loop comes home before it starts again.
std::vector<Note> Compose(const Style& s) {
    Rng rng(s.seed);
    // The bound 6 is the last index of kRhythms, so a rhythm added there is not picked until these
    // four bounds are raised. The order of the draws matters too: one more or one fewer changes
    // the notes that follow in every track.
    const std::vector<int>& rA0 = kRhythms[rng.Int(0, 6)];
    const std::vector<int>& rA1 = kRhythms[rng.Int(0, 6)];
    const std::vector<int>& rB0 = kRhythms[rng.Int(0, 6)];
    const std::vector<int>& rB1 = kRhythms[rng.Int(0, 6)];
    std::vector<Note> melody;
    std::vector<int> cA0, cA1, cB0, cB1;
    int index = 7;
    auto add = [&](const std::vector<Note>& n) { melody.insert(melody.end(), n.begin(), n.end()); };
    for (int half = 0; half < 2; ++half) {
        const int base = half * 8;
        auto chord = [&](int bar) { return s.progression[bar % 8]; };
        // The first half invents the motif and records its contour; the second half replays that
        // contour. Both passes still move strong notes onto the current chord, so the repeats are
        // similar, not identical.
        std::vector<Note> n = MelodyBar(rA0, base, chord(0), index, rng, half ? &cA0 : nullptr);
        if (!half) cA0 = Contour(n);
        add(n);
        n = MelodyBar(rA1, base + 1, chord(1), index, rng, half ? &cA1 : nullptr);
        if (!half) cA1 = Contour(n);
        add(n);
        add(MelodyBar(rA0, base + 2, chord(2), index, rng, &cA0));
        add(MelodyBar(rA1, base + 3, chord(3), index, rng, &cA1));
        if (half) {
            std::vector<int> lifted0 = cB0, lifted1 = cB1;
            // Raising only the first interval from 0 to 1 lifts the start of the bar, and the
            // later notes follow because they are relative. The first note is strong, so it may
            // still move to a chord tone.
            if (!lifted0.empty()) lifted0[0] += 1;
            add(MelodyBar(rB0, base + 4, chord(4), index, rng, &lifted0));
            add(MelodyBar(rB1, base + 5, chord(5), index, rng, &lifted1));
        } else {
            n = MelodyBar(rB0, base + 4, chord(4), index, rng, nullptr);
            cB0 = Contour(n);
            add(n);
            n = MelodyBar(rB1, base + 5, chord(5), index, rng, nullptr);
            cB1 = Contour(n);
            add(n);
        }
        add(MelodyBar(rA0, base + 6, chord(6), index, rng, &cA0));
        // Indices 4 and 11 are the same scale degree an octave apart, chosen by how high the
        // melody stands; 7 is the tonic. The first beat passes through the midpoint, so 9 on the
        // way to 11 plays 10, and the target then holds for three beats.
        const int target = half == 0 ? (index > 8 ? 11 : 4) : 7;
        melody.push_back({double(base + 7) * 4, 1.0, (index + target) / 2});
        melody.push_back({double(base + 7) * 4 + 1, 3.0, target});
        index = target;
    }
    return melody;
}

// Chord tones (MIDI) of a scale degree, in the octave below the melody.
std::vector<int> Chord(const Style& s, int degree) {
    // Stacking every other scale note makes the chord major or minor by itself: with root 60 in
    // major, degree 4 gives 67, 71 and 74, lowered to 55, 59 and 62.
    return {ScaleNote(s, degree) - 12, ScaleNote(s, degree + 2) - 12,
            ScaleNote(s, degree + 4) - 12};
}

Buffer Arrange(const Style& s, bool loop, double tailSeconds) {
    const double beat = 60.0 / s.bpm;
    const int bars = 16;
    const double length = bars * 4 * beat;
    // A loop is exactly 16 bars long and ignores tailSeconds. Sounds can still run past that end:
    // the echo of the last note starts at beat 61.5 and is held for 2.64 beats, to 64.14 of 64,
    // which is why loops go through AddToneWrapped.
    Buffer b(length + (loop ? 0 : tailSeconds), 2);
    const size_t wrap = loop ? b.Frames() : 0;
    auto put = [&](double start, const Tone& t, uint32_t seed) {
        if (loop)
            AddToneWrapped(b, start, t, seed, wrap);
        else
            AddTone(b, start, t, seed);
    };
    // Melody.
    for (const Note& n : Compose(s)) {
        Tone t;
        t.wave = s.lead;
        t.f0 = t.f1 = MidiToHz(ScaleNote(s, n.index));
        t.held = n.length * beat * 0.88;
        // Square, saw and pulse waves carry more overtones and sound louder at equal amplitude, so
        // they get the lower gain.
        t.gain = s.lead == Wave::kSine || s.lead == Wave::kTriangle ? 0.42 : 0.24;
        t.env = {0.01, 0.08, 0.75, 0.09};
        t.vibrato = s.vibrato;
        t.lowpass = 4200;
        t.pan = 0.1;
        put(n.beat * beat, t, 1);
        // A quiet echo an eighth later on the other side.
        Tone echo = t;
        echo.gain *= 0.3;
        echo.pan = -0.5;
        put((n.beat + 0.5) * beat, echo, 2);
    }
    for (int bar = 0; bar < bars; ++bar) {
        const int degree = s.progression[bar % 8];
        const std::vector<int> chord = Chord(s, degree);
        // Pad.
        for (size_t k = 0; k < chord.size(); ++k) {
            Tone p;
            p.wave = Wave::kSaw;
            p.f0 = p.f1 = MidiToHz(chord[k]);
            p.held = 4 * beat * 0.95;
            p.gain = 0.05;
            p.env = {0.12, 0.3, 0.8, 0.25};
            p.lowpass = 1100;
            p.pan = -0.6 + 0.6 * k;
            put(bar * 4 * beat, p, 3 + k);
        }
        // Bass: root and fifth, in eighths when driving.
        const int root = ScaleNote(s, degree) - 24, fifth = ScaleNote(s, degree + 4) - 24;
        // With four steps the fifth falls on the third beat; with eight it falls on the second and
        // fourth.
        const int steps = s.drums == 2 ? 8 : 4;
        for (int i = 0; i < steps; ++i) {
            Tone bass;
            bass.wave = Wave::kTriangle;
            bass.f0 = bass.f1 = MidiToHz((i % 4 == 2) ? fifth : root);
            bass.held = 4.0 / steps * beat * 0.7;
            bass.gain = 0.5;
            bass.env = {0.005, 0.1, 0.7, 0.05};
            put((bar * 4 + 4.0 / steps * i) * beat, bass, 9);
        }
        // Arpeggio in sixteenths.
        if (s.arpeggio)
            for (int i = 0; i < 16; ++i) {
                Tone a;
                a.wave = Wave::kPulse25;
                // Sixteenths 6, 7, 14 and 15 drop an octave. The pattern of three notes runs
                // against the sixteen steps and starts afresh in each bar.
                a.f0 = a.f1 = MidiToHz(chord[i % 3] + 24 - 12 * (i % 8 >= 6));
                a.held = beat / 4 * 0.5;
                a.gain = 0.06;
                a.env = {0.002, 0.05, 0.4, 0.04};
                a.lowpass = 3500;
                a.pan = (i % 2) ? 0.4 : -0.4;
                put((bar * 4 + i / 4.0) * beat, a, 10);
            }
        // Drums.
        if (s.drums > 0)
            for (int i = 0; i < 8; ++i) {
                const double at = (bar * 4 + i / 2.0) * beat;
                // Eighths 0 and 4 are the first and third beats, and the driving style adds a kick
                // on the eighth after the third. The snare below takes the second and fourth
                // beats.
                if (i % 4 == 0 || (s.drums == 2 && i == 5)) {
                    Tone kick;
                    kick.f0 = 150;
                    kick.f1 = 45;
                    kick.held = 0.09;
                    kick.gain = 0.8;
                    kick.env = {0.001, 0.08, 0.3, 0.08};
                    put(at, kick, 11);
                }
                if (i % 4 == 2) {
                    Tone snare;
                    snare.wave = Wave::kNoise;
                    snare.held = 0.06;
                    snare.gain = 0.3;
                    snare.env = {0.001, 0.06, 0.2, 0.08};
                    snare.lowpass = 6000;
                    // Each snare hit gets its own noise seed, from 14 up to 138, and the hats
                    // start at 500, so the two ranges don't meet.
                    put(at, snare, 12 + bar * 8 + i);
                }
                Tone hat;
                hat.wave = Wave::kNoise;
                hat.held = 0.015;
                hat.gain = s.drums == 2 ? 0.09 : 0.06;
                hat.env = {0.001, 0.02, 0.1, 0.03};
                hat.pan = 0.3;
                put(at + (s.drums == 2 && i % 2 ? 0 : 0), hat, 500 + bar * 8 + i);
            }
    }
    return b;
}

// The clear fanfare, played once: about four seconds, so the clear banner stays that long.
Buffer Fanfare() {
    // A beat is 0.4 s, so the closing chord starts at 2.0 s and is held to 3.2 s, which leaves one
    // second of the buffer for it to die away.
    Buffer b(4.2, 2);
    const double beat = 60.0 / 150;
    struct N {
        double at, len;
        int midi;
    };
    const N notes[] = {{0, 0.5, 67}, {0.5, 0.5, 67}, {1, 0.5, 67}, {1.5, 1.5, 72},
                       {3, 1, 70},   {4, 1, 74},     {5, 3, 72}};
    for (const N& n : notes) {
        for (int voice = 0; voice < 2; ++voice) {
            Tone t;
            t.wave = voice ? Wave::kSaw : Wave::kSquare;
            t.f0 = t.f1 = MidiToHz(n.midi - 12 * voice);
            t.held = n.len * beat * 0.9;
            t.gain = voice ? 0.12 : 0.25;
            t.env = {0.01, 0.1, 0.8, 0.2};
            t.vibrato = n.len > 1 ? 0.2 : 0;
            t.lowpass = 4000;
            t.pan = voice ? -0.3 : 0.3;
            AddTone(b, n.at * beat, t, 1);
        }
    }
    for (int m : {48, 55, 60, 64}) {
        Tone p;
        p.wave = Wave::kTriangle;
        p.f0 = p.f1 = MidiToHz(m);
        p.held = 3 * beat;
        p.gain = 0.2;
        p.env = {0.05, 0.3, 0.7, 0.8};
        AddTone(b, 5 * beat, p, 2);
    }
    // The roll starts at 1.2 s with hits a sixth of a beat apart and growing louder; the twelfth
    // falls at about 1.93 s, just before the crash at 2.0 s.
    for (int i = 0; i < 12; ++i) {
        Tone roll;
        roll.wave = Wave::kNoise;
        roll.held = 0.03;
        roll.gain = 0.15 + 0.02 * i;
        roll.env = {0.001, 0.05, 0.2, 0.05};
        roll.lowpass = 5000;
        AddTone(b, 3 * beat + i * beat / 6, roll, 40 + i);
    }
    Tone crash;
    crash.wave = Wave::kNoise;
    crash.held = 0.3;
    crash.gain = 0.3;
    crash.env = {0.001, 0.5, 0.2, 1.0};
    AddTone(b, 5 * beat, crash, 99);
    return b;
}

// Encodes 44.1 kHz stereo to 160 kbit/s MP3. The file is opened "w+b" so that LAME can go back
// and write its tag with the exact length and the encoder delay into the first frame.
void EncodeMp3(const std::string& gamePath, Buffer buffer) {
    buffer.SoftClip();
    buffer.Normalize(0.9);
    const std::vector<int16_t> pcm = ToPcm16(buffer);
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 2);
    lame_set_brate(gf, 160);
    lame_set_quality(gf, 5);
    // Like the other settings, this must come before lame_init_params. It makes LAME reserve the
    // first frame that lame_mp3_tags_fid fills in at the end.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) throw std::runtime_error("lame init failed");
    const int frames = static_cast<int>(pcm.size() / 2);
    // The whole track goes through one encode call, so the buffer is sized for LAME's worst case
    // of 1.25 bytes per frame plus 7200, with 16384 bytes to spare.
    std::vector<unsigned char> mp3(size_t(1.25 * frames + 7200) + 16384);
    FILE* f = std::fopen(MediaPath(gamePath).c_str(), "w+b");
    if (f == nullptr) throw std::runtime_error("cannot write " + gamePath);
    int n = lame_encode_buffer_interleaved(gf, const_cast<short*>(pcm.data()), frames, mp3.data(),
                                           static_cast<int>(mp3.size()));
    if (n < 0) throw std::runtime_error("lame encode failed: " + gamePath);
    std::fwrite(mp3.data(), 1, size_t(n), f);
    n = lame_encode_flush(gf, mp3.data(), static_cast<int>(mp3.size()));
    if (n > 0) std::fwrite(mp3.data(), 1, size_t(n), f);
    // The tag can be written only after the flushed frames are in the file, and it needs both the
    // encoder and the file still open.
    lame_mp3_tags_fid(gf, f);
    lame_close(gf);
    if (std::fclose(f) != 0) throw std::runtime_error("close failed: " + gamePath);
}

// Works on a copy and leaves seed, scale and progression alone, so Compose returns the same
// melody. It is played a semitone higher and a quarter faster: 140 bpm becomes 175.
Style Hurry(Style s) {
    s.bpm *= 1.25;
    s.root += 1;
    s.drums = 2;
    s.arpeggio = true;
    return s;
}

// Entry w supplies both the normal and the hurried track of stage w + 1. Rows without a last value
// keep the default vibrato of 0.12.
const Style kStages[4] = {
    {60, false, 140, {0, 4, 5, 3, 0, 3, 4, 0}, Wave::kSquare, 1, false, 1},
    {57, true, 128, {0, 5, 6, 0, 3, 5, 6, 4}, Wave::kSaw, 1, false, 2},
    {62, true, 108, {0, 3, 5, 4, 0, 3, 6, 4}, Wave::kTriangle, 1, true, 3, 0.25},
    {64, true, 152, {0, 5, 3, 4, 0, 5, 6, 4}, Wave::kPulse25, 2, false, 4},
};

}  // namespace

std::vector<std::function<void()>> MusicJobs() {
    std::vector<std::function<void()>> jobs;
    for (int w = 0; w < 4; ++w) {
        char name[40];
        std::snprintf(name, sizeof name, "bgm\\stagebgm%02d.mp3", w + 1);
        // The name is copied into a string because the buffer is reused for the next one and is
        // gone by the time the jobs run.
        const std::string normal = name;
        std::snprintf(name, sizeof name, "bgm\\stagebgm%02ds.mp3", w + 1);
        const std::string hurry = name;
        jobs.push_back([normal, w] { EncodeMp3(normal, Arrange(kStages[w], true, 0)); });
        jobs.push_back([hurry, w] { EncodeMp3(hurry, Arrange(Hurry(kStages[w]), true, 0)); });
    }
    jobs.push_back([] { EncodeMp3("bgm\\clearbgm.mp3", Fanfare()); });
    jobs.push_back([] {
        EncodeMp3("bgm\\title.mp3",
                  Arrange({65, false, 120, {0, 3, 4, 0, 5, 3, 4, 4}, Wave::kSquare, 1, true, 5},
                          true, 0));
    });
    jobs.push_back([] {
        EncodeMp3(
            "bgm\\demobgm01.mp3",
            Arrange({55, false, 92, {0, 5, 3, 4, 0, 5, 3, 4}, Wave::kTriangle, 0, false, 6, 0.2},
                    true, 0));
    });
    jobs.push_back([] {
        EncodeMp3(
            "bgm\\demobgm02.mp3",
            Arrange({59, true, 100, {0, 6, 5, 4, 0, 3, 6, 4}, Wave::kSaw, 1, false, 7}, true, 0));
    });
    jobs.push_back([] {
        EncodeMp3(
            "bgm\\edbgm.mp3",
            Arrange({62, false, 96, {0, 4, 5, 2, 3, 0, 3, 4}, Wave::kTriangle, 1, true, 8, 0.2},
                    true, 0));
    });
    return jobs;
}

}  // namespace mediagen
