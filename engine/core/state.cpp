#include "core/state.h"

#include "core/loaders.h"
#include "engine/headless.h"

namespace engine {

namespace {
State& Instance() {
    static State state;
    return state;
}

// Without a backend installed the engine runs on a headless one, so nothing ever dereferences
// a missing backend.
HeadlessBackend& FallbackBackend() {
    static HeadlessBackend backend;
    return backend;
}
}  // namespace

State& GetState() {
    State& state = Instance();
    if (state.backend == nullptr) state.backend = &FallbackBackend();
    return state;
}

void SetError(int code) {
    Instance().errorCode = code;
}

void SetBackend(Backend* backend) {
    Instance().backend = backend;
}

void ResetEngine(Backend* backend) {
    State& state = Instance();
    state = State{};
    state.backend = backend;
    state.frameStartedAt = GetState().backend->NowMs();
    state.fpsMeasuredAt = state.frameStartedAt;
    state.drawOps.reserve(1024);
    Light& light0 = *state.lights.Make(0);
    light0.exists = true;
    ForgetEarlierModelLoads();
}

void PinScreenFps(int fps) {
    GetState().pinnedFps = fps;
}

}  // namespace engine

int GetEngineError() {
    return engine::GetState().errorCode;
}
