#include "engine/headless.h"

#include "core/state.h"

namespace engine {

void HeadlessBackend::SleepUntilMs(uint32_t ms) {
    // The virtual clock jumps; it never goes back.
    if (static_cast<int32_t>(ms - now_) > 0) now_ = ms;
}

void HeadlessBackend::ReadInput(InputSnapshot& input) {
    if (script_) script_(input_, polls_, now_);
    ++polls_;
    input = input_;
}

void HeadlessBackend::Present(const State& state) {
    if (frameHook_) frameHook_(presented_, state);
    ++presented_;
    now_ += presentCost_;
}

void HeadlessBackend::GrabScreen(const State&, int x1, int y1, int x2, int y2, Pixels& out) {
    // Without a renderer the screen reads as opaque black.
    out.width = x2 > x1 ? x2 - x1 : 0;
    out.height = y2 > y1 ? y2 - y1 : 0;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
}

bool HeadlessBackend::HasDisplayMode(int width, int height, int depth) {
    return offersModes_ && depth == 32 &&
           ((width == 800 && height == 600) || (width == 640 && height == 480));
}

bool HeadlessBackend::OpenMovie(int, const char*, uint32_t&) {
    // No decoder here: a movie never loads without a real backend.
    return false;
}

}  // namespace engine
