// The per-frame step of stage play with its stopwatches, banners, bars and warning.
#pragma once

#include <cstdint>

#include "shell/stopwatch.h"
#include "stage/stage_flow.h"

// The stage time (reset when the READY banner ends, paused at a clear).
extern Stopwatch g_StageTimer;
// The delay of the heroine's facing as the enemies see it.
extern Stopwatch g_FacingTimer;
// The time since the last transformation started: power, blink and particles follow it.
extern Stopwatch g_PowerTimer;
// One clock for every actor's turn in place: at most one turn step per 15 ms.
extern Stopwatch g_TurnTimer;

// READY banner frame counter, 0 to 151; a stage start sets 0.
extern int32_t g_ReadyFrames;
// Hurry banner frame counter, 0 to 112; 0 when the chaser arrives.
extern int32_t g_HurryFrames;
// The bonus added at the last clear.
extern int32_t g_LastClearBonus;
// Engine time of the heroine's last deadly hit.
extern int32_t g_DeathTime;
// The heroine has respawned and blinks: no contacts, enemies flee.
extern uint8_t g_Invulnerable;
// Index 0 to 3 of the next timed power-up.
extern int32_t g_TimedItemIndex;
// The watch-behind warning: an enemy was close behind her last frame, the red tint is fading,
// and the pulse phase 0 to 100.
extern uint8_t g_WarnBehind;
extern uint8_t g_WarnFading;
extern int32_t g_WarnPulse;

// Start-up initialisers: each constructs its stopwatch cleared.
void InitStageTimer();
void InitFacingTimer();
void InitPowerTimer();
void InitTurnTimer();

// An enemy or chaser (any non-item) stands within 60 units and at least 170 degrees off the
// heading of the heroine's model.
bool IsEnemyBehindPlayer();

// Places a banner model 15 units ahead of the heroine by her model's heading, 30 units up,
// tilted toward the camera, with its animation speed following the frame rate.
void PlaceBannerAtHeroine(int banner);

// What the death follow-up tells the actor loop.
enum DeathFollowUp : int32_t {
    kDeathContinue = 0,     // no finished death: her pass goes on as usual
    kDeathSkipHeroine = 1,  // she was removed: go on with slot 1, skip the rest of her pass
    kDeathEndStep = 2,      // game over or a restart of the stage: leave the loop and the step
};
// The heroine's part of the actor loop calls this while her animState is kAnimDefeated (in
// place of the transformation handling, right after the camera follow).
DeathFollowUp RunDeathFollowUp();

// The parts of one frame, in the order RunStageStep runs them.
void RunReadyBanner();
// Returns true when the stage was cleared and stage clear entered.
bool RunClearedTest();
void RunRespawnAndBlink();
void RunHurryChaser();
void DrawTimeBar();
void RunCaptureLamp();
void RunPowerBar();
void EndSpeedUp();
void SpawnTimedPowerUp();
void RunWatchBehindWarning();
