// The start of a stage from the built-in tables and the reset of a new game's progress.
#pragma once

#include <cstdint>

#include "stage/stage_flow.h"

// Score, lives and the score at which the next extra life comes; a new game sets 0, 3 and 5000.
extern int32_t g_Score;
extern int32_t g_Lives;
extern int32_t g_NextExtraLife;

// Raises the walls of stage `stage` in g_Maze and the wall blocks, and lowers the others.
void LayOutStageWalls(int stage);
// Spawns the stage's treasure (unless already taken) and speed-up item; the timed power-ups
// come later from the stage step.
void PlaceStageItems(int stage);
