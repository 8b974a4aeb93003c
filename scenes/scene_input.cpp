#include "scenes/scene_input.h"

#include "engine/input.h"

bool IsConfirmDown() {
    return GetSpaceKeyState() != 0 || GetJoystickFireA() != 0;
}

bool IsCancelDown() {
    return GetEscapeKeyState() != 0 || GetJoystickFireB() != 0;
}

void WaitForConfirmReleased() {
    while (IsConfirmDown()) {
    }
}

void WaitForCancelReleased() {
    while (IsCancelDown()) {
    }
}

void WaitForAllReleased() {
    while (IsConfirmDown() || IsCancelDown()) {
    }
}
