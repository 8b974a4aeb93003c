// Frame and time. Called by the game's scene loop and its blocking sequences.
#pragma once

// Stops the engine from drawing a frame on its own: frames come only from Sync and RenderFrame.
void DisableAutoSync();
// Sets the frame pacing: Sync keeps frames 900/rate ms apart (whole division; 14 for 62).
void SetSyncRate(int rate);
// Ends a frame: waits out the pacing while pumping messages, draws the sprites, presents, renders
// the next 3D view, pumps messages and runs the media updates (music, sound flags, movie frames).
void Sync();
// As Sync without message pump and media updates.
void RenderFrame();
// Pumps messages and runs the media updates until more than `ms` milliseconds have passed.
void Wait(int ms);
// Milliseconds of the engine's clock, 1 ms resolution.
int GetTimer();
// The measured frame rate: each call counts one frame (at most one per rendered frame); once more
// than a second has passed since the last measurement the rate becomes frames over seconds; 0
// before the first measurement.
int GetScreenFps();
// Non-zero while the program runs; 0 once the window has been closed.
int CheckAppRunning();
// The engine's error slot: the code of the last failed operation, 0 for none.
int GetEngineError();
