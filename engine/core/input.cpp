/*
 * Answers key and joystick queries with plain ints. Each device read refills the single input
 * snapshot in the shared engine state before one field is taken, so two queries in a row can see
 * different moments.
 */
#include "engine/input.h"

#include "core/state.h"

namespace {
// Every query reads the devices afresh.
const engine::InputSnapshot& Read() {
    engine::State& state = engine::GetState();
    state.backend->ReadInput(state.input);
    return state.input;
}

int Key(int code) {
    // The range test comes first, so a code such as 256 gives 0 without indexing the keys.
    return code >= 0 && code < 256 && Read().keys[code] != 0 ? 1 : 0;
}
}  // namespace

int GetScancodeState(int code) {
    return Key(code);
}
int GetUpKeyState() {
    return Key(200);
}
int GetDownKeyState() {
    return Key(208);
}
int GetLeftKeyState() {
    return Key(203);
}
int GetRightKeyState() {
    return Key(205);
}
int GetSpaceKeyState() {
    return Key(57);
}
int GetEscapeKeyState() {
    return Key(1);
}
int GetJoystickX() {
    return Read().joystickX;
}
int GetJoystickY() {
    return Read().joystickY;
}
int GetJoystickFireA() {
    return Read().fireA ? 1 : 0;
}
int GetJoystickFireB() {
    return Read().fireB ? 1 : 0;
}
