/*
 * Records display settings in the shared state. Changes to the mode, window, title, fullscreen and
 * mouse are also handed to the backend at once through Apply, which passes the whole state, so
 * each field must be set before the call. The escape key, backdrop and automatic camera switches
 * are just stored.
 */
#include "engine/display.h"

#include "core/state.h"

using engine::GetState;

namespace {
void Apply() {
    engine::State& state = GetState();
    state.backend->ApplyDisplay(state);
}
}  // namespace

int CheckDisplayMode(int width, int height, int depth) {
    return GetState().backend->HasDisplayMode(width, height, depth) ? 1 : 0;
}

void SetDisplayMode(int width, int height, int depth) {
    engine::Display& display = GetState().display;
    display.modeWidth = width;
    display.modeHeight = height;
    display.modeDepth = depth;
    Apply();
}

void SetWindowSize(int width, int height) {
    engine::Display& display = GetState().display;
    display.windowWidth = width;
    display.windowHeight = height;
    Apply();
}

void SetWindowLayout(int style, int caption, int icon) {
    engine::Display& display = GetState().display;
    display.layoutStyle = style;
    display.layoutCaption = caption;
    display.layoutIcon = icon;
    Apply();
}

// A null title counts as empty, since a std::string must not be assigned a null pointer.
void SetWindowTitle(const char* title) {
    GetState().display.title = title != nullptr ? title : "";
    Apply();
}

void SetFullscreenMode() {
    GetState().display.fullscreen = true;
    Apply();
}

void HideMouse() {
    GetState().display.mouseHidden = true;
    Apply();
}

void DisableEscapeKey() {
    GetState().display.escapeEnabled = false;
}
void DisableBackdrop() {
    GetState().display.backdrop = false;
}
void DisableAutoCamera() {
    GetState().display.autoCamera = false;
}
