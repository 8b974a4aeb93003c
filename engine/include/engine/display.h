// Display and window set-up. Called once by the game's start-up.
#pragma once

// Non-zero when the display offers width x height at `depth` bits.
int CheckDisplayMode(int width, int height, int depth);
// Switches the display mode; the game picture is then width x height.
void SetDisplayMode(int width, int height, int depth);
// Sets the window's client size.
void SetWindowSize(int width, int height);
// Sets the window style: standard style, caption bar and icon flags.
void SetWindowLayout(int style, int caption, int icon);
// Sets the window caption (UTF-8).
void SetWindowTitle(const char* title);
// Goes full screen (desktop full screen, the picture scaled and letterboxed).
void SetFullscreenMode();
// Hides the mouse pointer.
void HideMouse();
// Escape no longer closes the program; it is an ordinary key.
void DisableEscapeKey();
// The 3D pass clears depth only, no colour backdrop. What a pass draws is drawn over black
// either way; the backdrop tells what a pass that finds nothing to draw (every object out of
// view or hidden) shows. With the backdrop: a black view. Without it: the view as the last pass
// that drew left it, as long as the camera's view rectangle is the same and so are the objects
// that exist and are shown (and their models); once either changed, a black view.
void DisableBackdrop();
// The camera no longer moves to each new object.
void DisableAutoCamera();
