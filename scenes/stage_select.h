// The stage select: the reached stages and a back entry, shown on the title's 3D set as a world
// dial and a round dial that turn when the highlight moves.
#pragma once

#include <cstdint>

// The number of list entries: the reached stages plus the back entry.
extern int32_t g_StageEntryCount;
// The highlighted entry (0 the back entry, e >= 1 stage index e - 1) and the one before the last
// move.
extern int32_t g_StageCursor;
extern int32_t g_StagePrevCursor;
// Set when the scene is left for the title, cleared when it is left for stage play: the models
// slide out only on the way back to the title.
extern uint8_t g_BackToTitle;

// The stages listed by the unlocked-stage mask: those from index 0 up to the first one not
// reached, at least 1.
int CountReachedStages(uint32_t unlockedMask);
// The x angles of the world and round dials for list entry `entry`.
float GetWorldDialAngle(int entry);
float GetRoundDialAngle(int entry);
// Turns the dials from the angles of `oldEntry` to those of `newEntry`: at once for equal
// entries, else over six frames.
void TurnStageDials(int newEntry, int oldEntry);
