// The blocking cut-scenes inside a stage: the actors' entry scenes, the camera close-ups and
// sweeps, and the removal of an enemy by the powered heroine.
#pragma once

#include <cstdint>

// The camera height of the heroine's close-up: her models' height -21.5 cut to -21.
extern int32_t g_CloseUpCameraHeight;
// Start-up initialiser of g_CloseUpCameraHeight.
void InitCloseUpCameraHeight();

// The entry scene of the actor in `slot`; slot 0 plays the heroine's. Confirm skips it and sets
// g_QuickRestart.
void PlayActorEntry(int slot);
void PlayPlayerEntry(int slot);
// Frame an enemy or the heroine from close by; return at once.
void MoveCameraToActorCloseUp(int slot);
void MoveCameraToPlayerCloseUp(int slot);
// Sweeps from the heroine's close-up to the play pose behind her.
void ReturnCameraFromActor(int slot);
// Sweeps around the heroine from a close view to the play pose.
void ReturnCameraToPlay();
// The removal scene of the enemy in `slot` touched by the powered heroine; the caller removes the
// actor afterwards. Slot 0 returns at once.
void PlayEnemyVanish(int slot);

// The smaller of (b - a) and (a - b), each taken up by 360 when negative.
float GetWrappedAngleDistance(float a, float b);

// Places camera 0 `distance` units from the actor's truncated position, turned by `angle` from
// behind, at `height` and `pitch`, facing the actor.
void PlaceCameraAtActor(int slot, int angle, float distance, int height, int pitch);
