// The confirm and cancel inputs of the title, story and gallery scenes, and the waits for their
// release. The waits only poll the input states: they draw no frame and pump no messages.
#pragma once

// Space bar or joystick button A.
bool IsConfirmDown();
// Escape or joystick button B.
bool IsCancelDown();
// Spins until the space bar and button A are both up.
void WaitForConfirmReleased();
// Spins until Escape and button B are both up.
void WaitForCancelReleased();
// Spins until the space bar, button A, Escape and button B are all up.
void WaitForAllReleased();
