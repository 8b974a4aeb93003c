// Keyboard and joystick. Every query reads the devices afresh, so a wait for released keys may
// spin on them without drawing a frame.
#pragma once

// Non-zero while the key with DirectInput-style scan code `code` is down.
int GetScancodeState(int code);
int GetUpKeyState();
int GetDownKeyState();
int GetLeftKeyState();
int GetRightKeyState();
int GetSpaceKeyState();
int GetEscapeKeyState();
// Joystick axes, -1000 (left, up) .. 1000 (right, down); 0 without a joystick.
int GetJoystickX();
int GetJoystickY();
// Joystick buttons A and B; 0 without a joystick.
int GetJoystickFireA();
int GetJoystickFireB();
