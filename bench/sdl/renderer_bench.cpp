// The time to render one frame of the scene after the load: all 449 asset slots set up, the sky
// sphere, the floor and the 256 inner wall blocks in view, sprites and a full-screen paste on
// top, at 800x600 under Mesa's llvmpipe on a private Xvfb. The goal is half the game's 14 ms
// frame interval; the ratio is reported as a counter. With the media set in the build directory
// the real models and pictures are used, otherwise primitives and plain pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/sdl_backend.h"
#include "sdl/xvfb_display.h"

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

// The backend and the scene, made once for all runs of the benchmark.
engine::SdlBackend* SceneBackend() {
    static std::unique_ptr<engine::SdlBackend> backend = [] {
        // The media set lies in the build directory; without it the scene uses primitives.
        if (chdir(VANTORRA_BUILD_DIR) != 0) std::perror("sdl_bench: build directory");
        // The first frames are written out, to look at what is measured.
        setenv("VANTORRA_SCREENSHOT_FRAMES", "3", 1);
        setenv("VANTORRA_SCREENSHOT_DIR", VANTORRA_BUILD_DIR, 1);
        auto made = std::make_unique<engine::SdlBackend>();
        unsetenv("VANTORRA_SCREENSHOT_FRAMES");
        engine::ResetEngine(made.get());
        SetDisplayMode(800, 600, 32);
        SetWindowSize(800, 600);
        BuildSceneAfterLoad();
        for (int i = 0; i < 3; ++i) {  // the uploads happen here
            DrawHud();
            RenderFrame();
        }
        made->FinishRendering();
        return made;
    }();
    return backend.get();
}

void BM_RenderFrameAfterLoad(benchmark::State& bench) {
    if (!vantorra_test::XvfbDisplay::Ensure()) {
        bench.SkipWithError("no X server (Xvfb) available");
        return;
    }
    engine::SdlBackend* backend = SceneBackend();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : bench) {
        DrawHud();
        RenderFrame();
        backend->FinishRendering();
    }
    // The frame's time against the 14 ms interval, in the same run.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        static_cast<double>(std::max<int64_t>(bench.iterations(), 1));
    bench.counters["frame_ms"] = ms;
    bench.counters["ratio_to_14ms"] = ms / kFrameIntervalMs;
    bench.counters["media_models"] = HaveMedia() ? 1 : 0;
}

// The two halves of a frame, to see where its time goes.
void BM_Render3DAfterLoad(benchmark::State& bench) {
    if (!vantorra_test::XvfbDisplay::Ensure()) return bench.SkipWithError("no X server");
    engine::SdlBackend* backend = SceneBackend();
    for (auto _ : bench) {
        backend->Render3D(engine::GetState());
        backend->FinishRendering();
    }
}

void BM_PresentAfterLoad(benchmark::State& bench) {
    if (!vantorra_test::XvfbDisplay::Ensure()) return bench.SkipWithError("no X server");
    engine::SdlBackend* backend = SceneBackend();
    for (auto _ : bench) {
        DrawHud();
        backend->Present(engine::GetState());
        engine::GetState().drawOps.clear();
        backend->FinishRendering();
    }
}

}  // namespace

BENCHMARK(BM_Render3DAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PresentAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameAfterLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
