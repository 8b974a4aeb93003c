// The headless backend: a virtual millisecond clock, scripted input and no window. Tests and
// benchmarks run the game on it; with a fixed start time and script a run repeats bit for bit.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/backend.h"

namespace engine {

class HeadlessBackend : public Backend {
  public:
    // Called on every input read, so a script can change the input between polls (release
    // waits poll without drawing a frame). `poll` counts the reads from 0.
    using InputScript = std::function<void(InputSnapshot& input, uint64_t poll, uint32_t now)>;
    // Called at every present with the number of frames presented before it.
    using FrameHook = std::function<void(uint64_t frame, const State& state)>;

    explicit HeadlessBackend(uint32_t startMs = 1000) : now_(startMs) {}

    // Input: the state every read returns, unless a script is set.
    InputSnapshot& Input() { return input_; }
    void SetInputScript(InputScript script) { script_ = std::move(script); }
    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }
    // Closes the window: CheckAppRunning gives 0 from now on.
    void Close() { running_ = false; }
    // Each present takes this long on the virtual clock (a slow machine), 0 by default.
    void SetPresentCostMs(uint32_t ms) { presentCost_ = ms; }
    void AdvanceMs(uint32_t ms) { now_ += ms; }
    uint64_t FramesPresented() const { return presented_; }
    uint64_t InputPolls() const { return polls_; }
    // Whether the display offers a mode; 800x600x32 and 640x480x32 by default.
    void SetOffersModes(bool offers) { offersModes_ = offers; }

    uint32_t NowMs() override { return now_; }
    void SleepUntilMs(uint32_t ms) override;
    void PumpMessages() override {}
    bool IsRunning() override { return running_; }
    void ReadInput(InputSnapshot& input) override;
    void Present(const State& state) override;
    void Render3D(const State&) override {}
    void GrabScreen(const State& state, int x1, int y1, int x2, int y2, Pixels& out) override;
    bool HasDisplayMode(int width, int height, int depth) override;
    void ApplyDisplay(const State&) override {}
    void SoundChanged(int, const State&) override {}
    void MusicChanged(int, const State&) override {}
    bool OpenMovie(int id, const char* path, uint32_t& lengthMs) override;
    void UpdateMovie(int, State&) override {}
    void CloseMovie(int) override {}

  private:
    uint32_t now_;
    bool running_ = true;
    bool offersModes_ = true;
    uint32_t presentCost_ = 0;
    uint64_t presented_ = 0;
    uint64_t polls_ = 0;
    InputSnapshot input_;
    InputScript script_;
    FrameHook frameHook_;
};

// Resets the engine to its start-up state (every resource gone) on `backend`.
void ResetEngine(Backend* backend);
// Tests: pins the measured frame rate that GetScreenFps reports; -1 measures again.
void PinScreenFps(int fps);

}  // namespace engine
