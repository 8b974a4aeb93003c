// The program's entry: opens the real backend (the 640x480 window with an empty caption, the
// OpenGL device, audio and input), starts the engine on it and runs the game, which returns when
// its scene loop ends.
#include "engine/headless.h"
#include "engine/sdl_backend.h"
#include "shell/game.h"

int main() {
    engine::SdlBackend backend;
    engine::ResetEngine(&backend);
    RunGame();
    return 0;
}
