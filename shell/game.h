// The game's entry: the engine's entry point calls RunGame once and the process ends when it
// returns.
#pragma once

// Sets up the display, camera, light and random numbers, reads the save file and tables, loads
// every asset, enters stage play and runs the scene loop until a scene quits or the window closes.
void RunGame();
// One turn of the scene loop: the current scene's step and, unless the step says otherwise, Sync.
// Returns false when the loop is to end (the scene is kSceneQuit).
bool RunSceneTurn();
// The game-over step; returns whether the turn ends with Sync.
bool RunGameOverStep();
