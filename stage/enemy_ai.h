// Enemy decisions on the cell centres, their modes and speech balloons.
#pragma once

#include <cstdint>

#include "stage/enemy_modes.h"
#include "stage/maze.h"

// How long an alerted enemy chases before it may go back to its own steering.
inline constexpr uint32_t kAlertMs = 3000;
// An enemy standing on its decision cell decides again after this long.
inline constexpr uint32_t kRedecideMs = 1000;

// 1: walk on along the current direction; 0: stand this frame. Slots 1 to 24.
int DecideEnemyMove(int slot);
// Shows, swaps or hides the balloon over the enemy.
void SetActorBalloon(int slot, BalloonKind kind);
// Stores a changed mode and restarts the mode timer; an equal mode changes nothing.
void SetEnemyAiMode(int slot, EnemyAiMode mode);
// Every live non-item actor of slots 1 to 24 flees.
void ScareAllEnemies();
void AlertEnemy(int slot);
// The heroine's cell is the actor's cell stepped once in `dir` (kDirNone: its own direction).
bool IsPlayerInCellAhead(int slot, Direction dir);
// A live, untrapped non-item actor of slots 1 to 24 has its lower cell in the cell ahead.
bool IsFreeActorInCellAhead(int slot, Direction dir);
