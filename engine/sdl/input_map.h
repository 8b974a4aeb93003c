// Translation of SDL's keyboard and joystick values into the engine's input conventions.
#pragma once

namespace engine {
// The DirectInput-style scan code of an SDL scancode (SDL_Scancode), 0 for keys without one.
int ScanCodeForSdlScancode(int sdlScancode);
// A joystick axis value of -32768 .. 32767 as -1000 .. 1000 (0 stays 0, both ends exact).
int RescaleJoystickAxis(int value);
}  // namespace engine
