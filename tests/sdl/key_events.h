// Key presses and releases pushed into SDL's event queue, as the keyboard would send them, for
// tests and benchmarks of the real window.
#pragma once

#include <SDL2/SDL.h>

namespace vantorra_test {

// SDL's queue takes events from any thread; the next input read pumps them.
inline void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

}  // namespace vantorra_test
