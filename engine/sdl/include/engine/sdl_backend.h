// The real backend: an SDL2 window with an OpenGL 3.3 renderer, SDL2_mixer audio, the keyboard
// and joystick through SDL, and MPEG-1 movies decoded with ffmpeg. It presents the engine core's
// state and feeds it time and input; it keeps no game state of its own.
//
// Environment variables, for tests and for players:
//   VANTORRA_WINDOWED=1              SetFullscreenMode keeps the window instead of going full
//                                    screen.
//   VANTORRA_SCREENSHOT_FRAMES=a,b   writes the picture presented as frame a, b, ... (counted
//                                    from 1) as PNG files "screenshot_<frame>.png" into
//   VANTORRA_SCREENSHOT_DIR          (default: the working directory).
//   VANTORRA_QUIT_AFTER_FRAMES=n     the program reports itself closed after n presented frames.
#pragma once

#include <memory>

#include "engine/backend.h"

namespace engine {

class SdlBackend : public Backend {
  public:
    // Opens the 640x480 window with an empty caption, the OpenGL context, the audio device (or
    // SDL's dummy driver when none opens) and the first joystick. One backend at a time: it
    // starts SDL and shuts it down again.
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    uint32_t NowMs() override;
    void SleepUntilMs(uint32_t ms) override;
    void PumpMessages() override;
    bool IsRunning() override;
    void ReadInput(InputSnapshot& input) override;
    void Present(const State& state) override;
    void Render3D(const State& state) override;
    void GrabScreen(const State& state, int x1, int y1, int x2, int y2, Pixels& out) override;
    bool HasDisplayMode(int width, int height, int depth) override;
    void ApplyDisplay(const State& state) override;
    void SoundChanged(int id, const State& state) override;
    void MusicChanged(int id, const State& state) override;
    bool OpenMovie(int id, const char* path, uint32_t& lengthMs) override;
    void UpdateMovie(int id, State& state) override;
    void CloseMovie(int id) override;

    // For tests and benchmarks.
    // Whether OpenGL 3.3 came up; without it frames are not drawn.
    bool HasRenderer() const;
    // Waits until the GPU has finished the frames submitted so far.
    void FinishRendering();
    // Whether the mixer is playing sound `id` or music track `id` right now.
    bool IsSoundAudible(int id) const;
    bool IsMusicAudible(int id) const;
    // The name of the audio driver in use ("dummy" when no device opened), empty without audio.
    const char* AudioDriver() const;
    // The SDL window id, for injecting window events.
    unsigned WindowId() const;
    // Frames presented so far.
    uint64_t FramesPresented() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
