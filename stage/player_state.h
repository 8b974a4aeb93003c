// State of the heroine's control that spawning and animation set and movement reads.
#pragma once

#include <cstdint>

// The heroine's facing as the enemies see it, following her model's heading with a delay;
// SpawnActor sets it when she is spawned.
extern int32_t g_PlayerFacing;
// Blink counter 0..9 of the transformation, which shows her two models by turns; the start of
// the transformation sets it to 0.
extern int32_t g_TransformBlink;
