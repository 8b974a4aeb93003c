/*
 * Renders an eight-second clip of 200 frames with a soundtrack of the same length, and has ffmpeg
 * encode both into one MPEG file. MovieJobs hands out a single job, and nothing is drawn until
 * that job runs. The job writes the sound to a WAV first, because the ffmpeg process started next
 * reads it by path. It then draws the frames one at a time and streams them as raw RGB through a
 * pipe, whose closing status decides success.
 */
#include "tools/mediagen/movie.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/mediagen/canvas.h"
#include "tools/mediagen/common.h"
#include "tools/mediagen/font.h"
#include "tools/mediagen/pictures.h"
#include "tools/mediagen/synth.h"

#ifndef MEDIAGEN_FFMPEG
// A build can define this as a full path; otherwise the shell behind popen looks ffmpeg up in
// PATH.
#define MEDIAGEN_FFMPEG "ffmpeg"
#endif

namespace mediagen {
namespace {

constexpr int kWidth = 320, kHeight = 240, kFps = 25, kFrames = 8 * kFps;

// One frame of the intro: the heroine runs along a scrolling valley, the gang chases her, and
// the title zooms in at the end.
Canvas MovieFrame(int frame, const Canvas& backdrop) {
    Canvas c(kWidth, kHeight);
    // The backdrop scrolls as a mirrored repeat, so that its two ends meet without a seam.
    const int period = 2 * backdrop.Width();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Three pixels per frame over a period of 1280 for the 640-wide backdrop: frame 199 at
            // x = 319 gives 916, past the right end, so column 1279 - 916 = 363 is read instead.
            const int at = (x + frame * 3) % period;
            c.Set(x, y, backdrop.Get(at < backdrop.Width() ? at : period - 1 - at, y));
        }
    const double t = frame / double(kFrames);
    GirlLook girl = HeroineGirl(4);
    girl.armUp = 0.5 + 0.5 * std::sin(frame * 0.5);
    const double bob = std::abs(std::sin(frame * 0.45)) * 6;
    DrawGirl(c, 200 - 60 * t, 150 - bob, 110, girl);
    const Rgba colours[3] = {{235, 120, 150, 255}, {90, 180, 80, 255}, {250, 215, 70, 255}};
    for (int i = 0; i < 3; ++i) {
        const double x = -40 + frame * 1.4 - 45 * i;
        DrawCritter(c, x, 185 - std::abs(std::sin(frame * 0.5 + i)) * 8, 17, colours[i], true);
    }
    // Frame 111 is the first past 0.55, and the zoom argument reaches 1 at t = 0.85, frame 170.
    // The floor of 8 keeps the first title sizes from rounding down to zero.
    if (t > 0.55) {
        const double zoom = SmoothStep((t - 0.55) / 0.3);
        TextStyle s;
        s.face = Face::kSerifBold;
        s.pixelSize = std::max(8, int(56 * zoom));
        s.color = {255, 240, 200, 255};
        s.outline = 2;
        s.outlineColor = {80, 30, 100, 255};
        DrawTextCentered(c, kWidth / 2, 80, "Vantorra", s);
    }
    return c;
}

// A short jingle under the movie, written to a temporary WAV that ffmpeg muxes in.
Buffer MovieSound() {
    Buffer b(8.0, 2);
    const int melody[] = {72, 74, 76, 79, 76, 74, 72, 67, 69, 72, 74, 76, 79, 81, 84, 84};
    for (int i = 0; i < 16; ++i) {
        Tone t;
        t.wave = Wave::kSquare;
        t.f0 = t.f1 = MidiToHz(melody[i]);
        t.held = 0.4;
        t.gain = 0.2;
        t.env = {0.01, 0.1, 0.7, 0.1};
        t.lowpass = 3500;
        AddTone(b, 0.5 * i, t, 1);
        Tone bass;
        bass.wave = Wave::kTriangle;
        // Groups of four melody notes alternate between 48 and 43, each bass note struck on the
        // half second and again a quarter second later.
        bass.f0 = bass.f1 = MidiToHz((i / 4 % 2 ? 43 : 48));
        bass.held = 0.2;
        bass.gain = 0.4;
        AddTone(b, 0.5 * i, bass, 2);
        AddTone(b, 0.5 * i + 0.25, bass, 3);
    }
    b.Normalize(0.8);
    return b;
}

void WriteMovie() {
    const std::filesystem::path out = MediaPath("op2.mpg");
    const std::filesystem::path wav = out.parent_path() / ".op2-sound.wav";
    WriteWav(wav, MovieSound());
    Canvas backdrop(640, kHeight);
    DrawLandscape(backdrop, 0, 0, 640, kHeight, {70, 130, 230, 255}, {220, 235, 255, 255},
                  {90, 170, 80, 255}, 88);
    // Bit-exact MPEG-1 video and layer II audio, one thread, no metadata: the same bytes every run.
    const std::string command =
        std::string("'") + MEDIAGEN_FFMPEG +
        "' -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 -s " +
        std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r " + std::to_string(kFps) +
        " -i - -i '" + wav.string() +
        "' -threads 1 -c:v mpeg1video -q:v 3 -g 12 -c:a mp2 -b:a 128k -ar 44100 -map_metadata -1 "
        "-fflags +bitexact -flags:v +bitexact -flags:a +bitexact -f mpeg '" +
        out.string() + "'";
    FILE* pipe = popen(command.c_str(), "w");
    if (pipe == nullptr) throw std::runtime_error("cannot run ffmpeg");
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    for (int f = 0; f < kFrames; ++f) {
        const Canvas c = MovieFrame(f, backdrop);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const Rgba p = c.Pixels()[i];
            rgb[3 * i] = p.r;
            rgb[3 * i + 1] = p.g;
            rgb[3 * i + 2] = p.b;
        }
        if (std::fwrite(rgb.data(), 1, rgb.size(), pipe) != rgb.size()) break;
    }
    // pclose waits for ffmpeg to finish, so the WAV is no longer being read when it is removed.
    const int status = pclose(pipe);
    std::filesystem::remove(wav);
    if (status != 0) throw std::runtime_error("ffmpeg failed to write op2.mpg");
}

}  // namespace

std::vector<std::function<void()>> MovieJobs() {
    return {[] { WriteMovie(); }};
}

}  // namespace mediagen
