// The HUD digits (score, world and round, lives, treasures) and the clear bonus.
#pragma once

// Seven large digits of the score, held to 9999999.
void DrawScore();
// The world and round pictures and the world number in two small digits.
void DrawStageNumbers();
// Two small digits each, held to 0..99.
void DrawLives();
void DrawTreasureCount();

// The bonus of the stage just cleared: captures, power-ups on the field, seconds left, world,
// round and open holes.
int ComputeClearBonus();
