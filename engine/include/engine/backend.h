// The backend interface: what a presenter of the engine's state (a real window or the headless
// test backend) supplies. The engine core owns all state; a backend gives the clock, the input
// devices and the window, presents frames and mirrors the audio playback the core decides.
// See headless.h for the test backend and engine/sdl for the real one.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct State;
struct Pixels;

// The input devices as read at one moment. Keys are indexed by DirectInput-style scan codes
// (space 57, escape 1, up 200, down 208, left 203, right 205, numeric pad 8/2/4/6 are 72/80/75/77).
struct InputSnapshot {
    std::array<uint8_t, 256> keys{};
    int joystickX = 0;  // -1000 .. 1000
    int joystickY = 0;  // -1000 .. 1000
    bool fireA = false;
    bool fireB = false;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Clock: milliseconds since an arbitrary start, at 1 ms resolution.
    virtual uint32_t NowMs() = 0;
    // Called by the frame pacing when it has to wait; returns at `ms` or later.
    virtual void SleepUntilMs(uint32_t ms) = 0;
    // Window messages: called by Sync and Wait; may end the running state.
    virtual void PumpMessages() = 0;
    // False once the window has been closed.
    virtual bool IsRunning() = 0;
    // Reads the input devices afresh; called by every input query.
    virtual void ReadInput(InputSnapshot& input) = 0;

    // Presents the frame: the last rendered 3D view, then the screen's 2D operations, then the
    // visible sprites in creation order.
    virtual void Present(const State& state) = 0;
    // Renders the 3D view through camera 0 for the next Present.
    virtual void Render3D(const State& state) = 0;
    // Copies a region of what the screen shows now (3D view and 2D drawn so far) into `out`.
    virtual void GrabScreen(const State& state, int x1, int y1, int x2, int y2, Pixels& out) = 0;

    // Display: whether the display offers a mode, and applying window and display settings.
    virtual bool HasDisplayMode(int width, int height, int depth) = 0;
    virtual void ApplyDisplay(const State& state) = 0;

    // Audio mirror: the core decided that a sound or music track starts or stops.
    virtual void SoundChanged(int id, const State& state) = 0;
    virtual void MusicChanged(int id, const State& state) = 0;

    // Movie: opens the file for video slot `id` and tells its length; false when it can't be
    // decoded. Frames are decoded into the target image by UpdateMovie during media updates.
    virtual bool OpenMovie(int id, const char* path, uint32_t& lengthMs) = 0;
    virtual void UpdateMovie(int id, State& state) = 0;
    virtual void CloseMovie(int id) = 0;
};

// Installs the backend the engine runs on; the engine does not own it.
void SetBackend(Backend* backend);

}  // namespace engine
