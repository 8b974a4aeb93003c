/*
 * Holds the two globals that the movement code reads and updates.
 */
#include "stage/player_state.h"

int32_t g_PlayerFacing;
int32_t g_TransformBlink;
