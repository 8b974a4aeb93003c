/*
 * Folds keyboard and joystick into confirm and cancel, both read afresh on every call so that the
 * waits can spin on them.
 */
#include "scenes/scene_input.h"

#include "engine/input.h"
#include "scenes/title.h"
#include "stage/movement.h"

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

int ReadLatchedMenuStep() {
    switch (ReadDirectionInput()) {
        case kDirUp:
            return g_MenuInputLatch == 0 ? -1 : 0;
        case kDirDown:
            return g_MenuInputLatch == 0 ? 1 : 0;
        case kDirNone:
            // Only a reading of no direction rearms the step, so rolling from up straight to down
            // moves nothing.
            g_MenuInputLatch = 0;
            return 0;
        default:
            return 0;
    }
}
