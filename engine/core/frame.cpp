// Frame pacing, the frame sequence of Sync and RenderFrame, Wait and the measured frame rate.
#include "engine/frame.h"

#include "core/animation.h"
#include "core/media.h"
#include "core/state.h"

namespace engine {
namespace {

// A rate of 60 gives 900 / 60 = 15 ms. Rates of 0 or less mean no pacing, and integer division
// makes the interval 0 above 900 too.
uint32_t FrameIntervalMs(const State& state) {
    return state.syncRate > 0 ? static_cast<uint32_t>(900 / state.syncRate) : 0;
}

// Waits, pumping messages, until the frame interval has passed since the previous frame began.
void PaceFrame(State& state) {
    const uint32_t interval = FrameIntervalMs(state);
    while (true) {
        state.backend->PumpMessages();
        const uint32_t now = state.backend->NowMs();
        // Time is checked again after each sleep, so waking early only costs another round. The
        // unsigned difference also survives a wrap of the clock.
        if (now - state.frameStartedAt >= interval) break;
        state.backend->SleepUntilMs(state.frameStartedAt + interval);
    }
    state.frameStartedAt = state.backend->NowMs();
}

// Presents the frame that was built and renders the 3D view of the next one.
void PresentAndRender(State& state) {
    state.backend->Present(state);
    // The queued 2D operations belong to the frame just presented; clearing them any earlier would
    // lose them.
    state.drawOps.clear();
    AdvanceAnimations(state);
    state.backend->Render3D(state);
    ++state.framesRendered;
}

}  // namespace
}  // namespace engine

using engine::GetState;
using engine::State;

void DisableAutoSync() {
    GetState().display.autoSync = false;
}

void SetSyncRate(int rate) {
    GetState().syncRate = rate;
}

void Sync() {
    State& state = GetState();
    engine::PaceFrame(state);
    engine::PresentAndRender(state);
    state.backend->PumpMessages();
    engine::RunMediaUpdates(state);
}

// Unlike Sync, sleeps at most once and neither pumps messages nor updates sounds, music and
// movies.
void RenderFrame() {
    State& state = GetState();
    const uint32_t interval = engine::FrameIntervalMs(state);
    const uint32_t now = state.backend->NowMs();
    if (now - state.frameStartedAt < interval)
        state.backend->SleepUntilMs(state.frameStartedAt + interval);
    state.frameStartedAt = state.backend->NowMs();
    engine::PresentAndRender(state);
}

void Wait(int ms) {
    State& state = GetState();
    const uint32_t start = state.backend->NowMs();
    const uint32_t span = ms > 0 ? static_cast<uint32_t>(ms) : 0;
    while (true) {
        state.backend->PumpMessages();
        engine::RunMediaUpdates(state);
        // The test is strict, so the wait ends once more than `ms` has passed, which is why the
        // sleep aims one past the span. Even Wait(0) lasts until the clock moves on.
        if (state.backend->NowMs() - start > span) break;
        state.backend->SleepUntilMs(start + span + 1);
    }
}

int GetTimer() {
    return static_cast<int>(GetState().backend->NowMs());
}

int GetScreenFps() {
    State& state = GetState();
    // Several calls during one frame count it once.
    if (state.framesRendered > state.framesCountedUpTo) {
        state.framesCountedUpTo = state.framesRendered;
        ++state.fpsCount;
    }
    const uint32_t now = state.backend->NowMs();
    const uint32_t passed = now - state.fpsMeasuredAt;
    // The rate is renewed after more than a second: 61 counted in 1016 ms give 60. Until then the
    // previous figure is returned.
    if (passed > 1000) {
        state.fps = static_cast<int>(static_cast<uint64_t>(state.fpsCount) * 1000 / passed);
        state.fpsCount = 0;
        state.fpsMeasuredAt = now;
    }
    // A pinned value of 0 or more replaces the measured one, while measuring goes on.
    return state.pinnedFps >= 0 ? state.pinnedFps : state.fps;
}

int CheckAppRunning() {
    return GetState().backend->IsRunning() ? 1 : 0;
}
