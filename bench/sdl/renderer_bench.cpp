// Frames of the real backend at 800x600 under Mesa's llvmpipe on a private Xvfb, each reported
// against the game's 14 ms frame interval and against the floor, in the same run, with the CPU
// time a frame takes on the main thread (main_cpu_ms) and on llvmpipe's rasterizer threads
// (helper_cpu_ms), which a busy machine shakes less than the wall clock:
// - the floor: one full-screen textured quad straight into the window and the present, the
//   least a frame can cost on this renderer;
// - a loading-screen frame: the loading picture, its indicator and Sync, without a 3D view;
// - the frame after the load: all asset slots set up, the sky sphere, the floor and the 256
//   inner wall blocks in view, sprites and a full-screen paste on top (with the media set in
//   the build directory the real models and pictures are used, otherwise primitives);
// - a stage-play frame: stage "#10" loaded and set up by the game itself, past the READY
//   banner, every actor moving (the heroine walks under scripted arrow keys), HUD drawn.
// Run from anywhere: ./bench/sdl/sdl_bench in the build folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/sdl/gl_program.h"
#include "engine/sdl/screenshots.h"
#include "engine/sdl_backend.h"
#include "sdl/key_events.h"
#include "sdl/xvfb_display.h"
#include "shell/assets.h"
#include "shell/fades.h"
#include "shell/game.h"
#include "shell/random.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/speed_table.h"
#include "stage/stage_flow.h"
#include "stage/stage_start.h"
#include "stage/stage_tables.h"

namespace {

constexpr double kFrameIntervalMs = 14.0;

bool HaveMedia() {
    return std::filesystem::exists("media/壁床/仕切りブロック.x");
}

void MakeImage(int id, int width, int height, std::array<uint8_t, 4> a, std::array<uint8_t, 4> b) {
    engine::Image& image = *engine::GetState().images.Make(id);
    image.exists = true;
    image.pixels.width = width;
    image.pixels.height = height;
    image.pixels.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& c = ((x / 16 + y / 16) % 2 == 0) ? a : b;
            std::copy(c.begin(), c.end(),
                      &image.pixels.rgba[(static_cast<size_t>(y) * width + x) * 4]);
        }
    ++image.version;
}

// A model for slot `id`: the media's file, or a box standing in for it.
void LoadOrMake(const char* file, int id, float size) {
    if (HaveMedia()) LoadObject(file, id);
    if (IsObjectLoaded(id) == 0) MakeObjectBox(id, size, size, size);
    RotateObject(id, 90, 180, 0);
    HideObject(id);
}

// The loaded slots and their set-up, as the game leaves them after the load.
void BuildSceneAfterLoad() {
    SetSyncRate(0);  // no pacing: the frame's own cost
    DisableBackdrop();
    SetImageColorKey(255, 0, 255);
    SetPointLight(0, 160, 160, -100);
    SetAmbientLight(60);
    const bool media = HaveMedia();
    if (media) {
        LoadImage("media/wall_01.png", 1, 0);
        LoadImage("media/frame.png", 17, 1);
        LoadImage("media/fire.png", 15, 0);
        LoadImage("media/shadow.png", 80, 0);
    }
    if (!IsImageLoaded(1)) MakeImage(1, 256, 256, {90, 60, 40, 255}, {120, 80, 50, 255});
    if (!IsImageLoaded(17)) MakeImage(17, 800, 600, {0, 0, 0, 0}, {40, 40, 80, 255});
    if (!IsImageLoaded(80)) MakeImage(80, 32, 32, {0, 0, 0, 128}, {0, 0, 0, 64});
    MakeImage(3, 24, 36, {255, 255, 255, 255}, {200, 200, 0, 255});

    for (int id = 2; id <= 23; ++id)
        LoadOrMake("media/Pobbin/Pobbin走りはまりA00L.x", id, 10);
    for (int id = 348; id <= 357; ++id)
        LoadOrMake("media/トラップ/トラップ05.x", id, 20);
    for (int id = 369; id <= 418; ++id)
        LoadOrMake("media/フキダシ/Pobbin1.x", id, 10);
    for (int id = 421; id <= 425; ++id)
        LoadOrMake("media/アイテム/お宝.x", id, 10);
    for (int id : {428, 429, 430, 457, 458})
        LoadOrMake("media/hurry.x", id, 10);
    for (int i = 0; i < 10; ++i) {
        MakeObjectBox(358 + i, 20, 20, 20);
        SetObjectTransparency(358 + i, 1);
        SetObjectAlphaFactor(358 + i, 60);
        HideObject(358 + i);
    }
    MakeObjectSphere(1, 700);
    PositionObject(1, 160, 160, 0);
    RotateObject(1, 90, 0, 0);
    SetObjectCull(1, 0);
    SetObjectTextureMode(1, 1, 0);
    TextureObject(1, 1);
    for (int row = -1; row <= 16; ++row)
        for (int col = -1; col <= 16; ++col) {
            const int id = 43 + 18 * row + col;
            if (media) LoadObject("media/壁床/仕切りブロック.x", id);
            if (!IsObjectLoaded(id)) {
                MakeObjectBox(id, 20, 20, 20);
                TextureObject(id, 1);
            }
            ScaleObject(id, 101, 100, 101);
            RotateObject(id, 90, 0, 0);
            const bool ring = row < 0 || col < 0 || row > 15 || col > 15;
            const bool raised = col % 3 != 0 && row % 3 != 0;
            PositionObject(id, col * 20.0f, row * 20.0f, ring || raised ? -10.0f : 0.0f);
            if (ring) HideObject(id);
        }
    if (media) LoadObject("media/壁床/床.x", 419);
    if (!IsObjectLoaded(419)) MakeObjectPlane(419, 320, 320);
    PositionObject(419, 150, 150, -10);
    RotateObject(419, 90, 0, 0);
    MakeObjectCylinder(427, 20);
    HideObject(427);
    MakeObjectPlane(432, 8, 8);
    TextureObject(432, 80);
    SetObjectAlphaFactor(432, 20);
    for (int s = 1; s <= 24; ++s)
        InstanceObject(432 + s, 432);
    // Sprites over everything, and a camera that sees the whole maze from behind and above.
    PlaceSprite(1, 100, 100, 3);
    PlaceSprite(2, 200, 100, 3);
    SetSpriteAlpha(2, 128);
    PlaceSprite(3, 300, 100, 3);
    RotateSprite(3, 30);
    // Inside the sky sphere (radius 350 around (160, 160, 0)).
    PositionCamera(150, -60, -200);
    PointCamera(150, 170, 0);
}

void DrawHud() {
    PasteImage(17, 0, 0, 1);
    for (int d = 0; d < 8; ++d)
        PasteImage(3, 560 + 26 * d, 20, 1);
}

enum class Scene { kNone, kFloor, kLoading, kAfterLoad, kStagePlay };

// The arrow keys the heroine walks by, in turn.
constexpr SDL_Scancode kWalkKeys[4] = {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN,
                                       SDL_SCANCODE_RIGHT};
constexpr int kFramesPerWalkKey = 90;
constexpr int kReadyFrames = 155;  // the READY banner shows for 150 frames

// Stage "#10" as the game starts it, without the entry scenes, then past the READY banner.
void StartStagePlay() {
    ResetGameProgress();
    g_SceneState = kSceneStage;
    g_QuickRestart = 1;
    g_ScreenFadedOut = 0;
    StartStage();
    SetSyncRate(0);
    for (int i = 0; i < kReadyFrames; ++i)
        RunSceneTurn();
}

// The game's own start-up up to stage play: tables, the asset queue and its set-up.
void BuildStagePlay() {
    SetImageColorKey(255, 0, 255);
    DisableBackdrop();
    SetCameraRange(1, 1000);
    SetPointLight(0, 160, 160, -100);
    SetAmbientLight(60);
    SeedRandom(20260101);  // a fixed seed: the same play in every run
    LoadSaveData();
    ParseStageTables();
    LoadSpeedTable();
    ResetAssetQueue();
    QueueStageAssets();
    LoadQueuedAssets();
    SetUpLoadedAssets();
    g_AssetsLoaded = 1;
    StartStagePlay();
}

// The pictures of the loading screen.
void BuildLoading() {
    SetImageColorKey(255, 0, 255);
    DisableBackdrop();
    ResetAssetQueue();
    SetCameraView(0, 0, 1, 1);
}

// One frame of the loading screen, as the load draws it between two assets.
void DrawLoadingFrame(int frame) {
    PasteImage(35, 0, 0);
    PasteImage(36, 395 + 35 * (frame % 11), 520, 1);
    Sync();
}

// The one backend of the run; the engine is reset and the scene built afresh whenever a
// benchmark wants another scene than the last one.
engine::SdlBackend* UseScene(Scene wanted) {
    static std::unique_ptr<engine::SdlBackend> backend;
    static Scene current = Scene::kNone;
    if (!backend) {
        // The media set lies in the build directory; without it the scene uses primitives.
        if (chdir(VANTORRA_BUILD_DIR) != 0) std::perror("sdl_bench: build directory");
        backend = std::make_unique<engine::SdlBackend>();
    }
    if (wanted == current) return backend.get();
    current = wanted;
    engine::ResetEngine(backend.get());
    SetDisplayMode(800, 600, 32);
    SetWindowSize(800, 600);
    SetSyncRate(0);  // no pacing: the frame's own cost
    const char* name = "";
    switch (wanted) {
        case Scene::kAfterLoad:
            BuildSceneAfterLoad();
            name = "after_load";
            for (int i = 0; i < 3; ++i) {  // the uploads happen here
                DrawHud();
                RenderFrame();
            }
            break;
        case Scene::kLoading:
            BuildLoading();
            name = "loading";
            DrawLoadingFrame(0);
            break;
        case Scene::kStagePlay:
            BuildStagePlay();
            name = "stage_play";
            break;
        default:
            break;
    }
    // What is measured, to be looked at.
    if (*name != 0) {
        GetImage(999, 0, 0, 800, 600, 0);
        engine::WritePng(std::string(VANTORRA_BUILD_DIR) + "/sdl_bench_" + name + ".png",
                         engine::GetState().images.Find(999)->pixels);
        DeleteImage(999);
    }
    backend->FinishRendering();
    return backend.get();
}

// The medians of the floor's repetitions in this run.
std::vector<double>& FloorRuns() {
    static std::vector<double> runs;
    return runs;
}

double FloorMs() {
    std::vector<double> runs = FloorRuns();
    if (runs.empty()) return 0;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double Ms(const timespec& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The clocks a frame is measured by: the wall clock, this thread's CPU time and that of the
// process's other threads (llvmpipe's rasterizer threads, where most of a frame's work is done).
// The CPU times are steadier than the wall clock on a busy machine.
struct Clocks {
    double wallMs = 0, mainCpuMs = 0, helperCpuMs = 0;

    static Clocks Now() {
        timespec process{}, self{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &self);
        const double wall = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        return Clocks{wall, Ms(self), Ms(process) - Ms(self)};
    }
    Clocks operator-(const Clocks& o) const {
        return Clocks{wallMs - o.wallMs, mainCpuMs - o.mainCpuMs, helperCpuMs - o.helperCpuMs};
    }
    Clocks& operator+=(const Clocks& o) {
        wallMs += o.wallMs;
        mainCpuMs += o.mainCpuMs;
        helperCpuMs += o.helperCpuMs;
        return *this;
    }
};

// The mean frame of the benchmark's loop since `start`, less the `paused` parts: its time
// against the 14 ms interval and the floor of the same run, and the CPU time of this thread and
// of the others.
double ReportFrame(benchmark::State& bench, const Clocks& start, const Clocks& paused = {}) {
    const auto frames = static_cast<double>(std::max<int64_t>(bench.iterations(), 1));
    const Clocks spent = Clocks::Now() - start - paused;
    const double ms = spent.wallMs / frames;
    bench.counters["frame_ms"] = ms;
    bench.counters["ratio_to_14ms"] = ms / kFrameIntervalMs;
    bench.counters["main_cpu_ms"] = spent.mainCpuMs / frames;
    bench.counters["helper_cpu_ms"] = spent.helperCpuMs / frames;
    if (const double floor = FloorMs(); floor > 0) bench.counters["ratio_to_floor"] = ms / floor;
    return ms;
}

bool HaveDisplay(benchmark::State& bench) {
    if (vantorra_test::XvfbDisplay::Ensure()) return true;
    bench.SkipWithError("no X server (Xvfb) available");
    return false;
}

// A full-screen picture drawn straight into the window by a program of its own, then presented.
class FloorQuad {
  public:
    FloorQuad() {
        program_.Build(kVertex, kFragment);
        glGenVertexArrays(1, &array_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        std::vector<uint8_t> pixels(800 * 600 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 7);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 800, 600, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    ~FloorQuad() {
        glDeleteVertexArrays(1, &array_);
        glDeleteTextures(1, &texture_);
    }
    void DrawAndPresent() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 800, 600);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        program_.Use();
        glBindVertexArray(array_);
        glBindSampler(0, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        glBindVertexArray(0);
        glUseProgram(0);
    }

  private:
    // The two triangles' corners come from the vertex number: no vertex buffer.
    static constexpr const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1),
                                    vec2(0, 1));
    vUv = corners[gl_VertexID];
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";
    static constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv); }
)";
    engine::GlProgram program_;
    GLuint array_ = 0, texture_ = 0;
};

void BM_FloorQuadAndPresent(benchmark::State& bench) {
    if (!HaveDisplay(bench)) return;
    engine::SdlBackend* backend = UseScene(Scene::kFloor);
    FloorQuad floor;
    floor.DrawAndPresent();
    backend->FinishRendering();
    const Clocks start = Clocks::Now();
    for (auto _ : bench) {
        floor.DrawAndPresent();
        backend->FinishRendering();
    }
    const double ms = ReportFrame(bench, start);
    bench.counters.erase("ratio_to_floor");
    FloorRuns().push_back(ms);
}

void BM_LoadingScreenFrame(benchmark::State& bench) {
    if (!HaveDisplay(bench)) return;
    engine::SdlBackend* backend = UseScene(Scene::kLoading);
    int frame = 0;
    const Clocks start = Clocks::Now();
    for (auto _ : bench) {
        DrawLoadingFrame(++frame);
        backend->FinishRendering();
    }
    ReportFrame(bench, start);
}

void BM_RenderFrameAfterLoad(benchmark::State& bench) {
    if (!HaveDisplay(bench)) return;
    engine::SdlBackend* backend = UseScene(Scene::kAfterLoad);
    const Clocks start = Clocks::Now();
    for (auto _ : bench) {
        DrawHud();
        RenderFrame();
        backend->FinishRendering();
    }
    ReportFrame(bench, start);
    bench.counters["media_models"] = HaveMedia() ? 1 : 0;
}

// The two halves of a frame, to see where its time goes.
void BM_Render3DAfterLoad(benchmark::State& bench) {
    if (!HaveDisplay(bench)) return;
    engine::SdlBackend* backend = UseScene(Scene::kAfterLoad);
    for (auto _ : bench) {
        backend->Render3D(engine::GetState());
        backend->FinishRendering();
    }
}

void BM_PresentAfterLoad(benchmark::State& bench) {
    if (!HaveDisplay(bench)) return;
    engine::SdlBackend* backend = UseScene(Scene::kAfterLoad);
    for (auto _ : bench) {
        DrawHud();
        backend->Present(engine::GetState());
        engine::GetState().drawOps.clear();
        backend->FinishRendering();
    }
}

void BM_StagePlayFrame(benchmark::State& bench) {
    if (!HaveDisplay(bench)) return;
    if (!HaveMedia()) return bench.SkipWithError("no media set in the build directory");
    engine::SdlBackend* backend = UseScene(Scene::kStagePlay);
    int frame = 0, key = 0;
    vantorra_test::PushKey(kWalkKeys[key], true);
    Clocks paused;
    const Clocks start = Clocks::Now();
    for (auto _ : bench) {
        g_Lives = 3;  // no game over: play goes on
        if (++frame % kFramesPerWalkKey == 0) {
            vantorra_test::PushKey(kWalkKeys[key], false);
            key = (key + 1) % 4;
            vantorra_test::PushKey(kWalkKeys[key], true);
        }
        RunSceneTurn();
        backend->FinishRendering();
        if (g_SceneState != kSceneStage) {
            // A clear or a catch by the chaser ended play: start the stage again, untimed.
            const Clocks restart = Clocks::Now();
            StartStagePlay();
            backend->FinishRendering();
            paused += Clocks::Now() - restart;
        }
    }
    vantorra_test::PushKey(kWalkKeys[key], false);
    ReportFrame(bench, start, paused);
}

// Every frame benchmark runs five times and reports its median; the floor runs first, so that
// the others can be given as a ratio to it.
void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_FloorQuadAndPresent)->Apply(Repeated);
BENCHMARK(BM_LoadingScreenFrame)->Apply(Repeated);
BENCHMARK(BM_Render3DAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PresentAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameAfterLoad)->Apply(Repeated);
BENCHMARK(BM_StagePlayFrame)->Apply(Repeated);

BENCHMARK_MAIN();
