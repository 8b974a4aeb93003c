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
// The title's and the stage select's up/down read through the shared menu latch: -1 for up,
// 1 for down while the latch is clear, else 0; no direction clears the latch, and left or right
// leave it as it is. The caller moves its cursor and sets the latch.
int ReadLatchedMenuStep();
