/*
 * Runs one frame of stage play and holds its clocks, counters and warning state. RunStageStep
 * takes escape first, then the READY banner and the cleared test, then the actor loop, and after
 * that the respawn, the chaser, the bars, the power-ups and the warning. Escape, a clear or a true
 * result from the actor loop ends the frame at once, so the later parts are skipped. The parts
 * keep their progress in globals between frames; the banners count frames, so they need one call
 * per frame, while the respawn, the bars and the power-ups go by milliseconds.
 */
#include "stage/stage_step.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/actor_anim.h"
#include "stage/actors.h"
#include "stage/collisions.h"
#include "stage/cutscenes.h"
#include "stage/frame_rate.h"
#include "stage/holes.h"
#include "stage/hud.h"
#include "stage/maze.h"
#include "stage/movement.h"
#include "stage/stage_start.h"
#include "stage/stage_tables.h"

Stopwatch g_StageTimer;
Stopwatch g_FacingTimer;
Stopwatch g_PowerTimer;
Stopwatch g_TurnTimer;

int32_t g_ReadyFrames;
int32_t g_HurryFrames;
int32_t g_LastClearBonus;
int32_t g_DeathTime;
uint8_t g_Invulnerable;
int32_t g_TimedItemIndex;
uint8_t g_WarnBehind;
uint8_t g_WarnFading;
int32_t g_WarnPulse;

void InitStageTimer() {
    g_StageTimer = Stopwatch();
}
void InitFacingTimer() {
    g_FacingTimer = Stopwatch();
}
void InitPowerTimer() {
    g_PowerTimer = Stopwatch();
}
void InitTurnTimer() {
    g_TurnTimer = Stopwatch();
}

namespace {

// The stopwatches are built before the program's entry point runs.
[[maybe_unused]] const bool kStageTimersBuilt =
    (InitStageTimer(), InitFacingTimer(), InitPowerTimer(), InitTurnTimer(), true);

constexpr int kFramePicture = 17;
constexpr int kCaptureLamp = 14;
constexpr int kReadyBanner = 457;
constexpr int kHurryBanner = 428;
constexpr int kWarningSound = 4;
constexpr int kCaptureSound = 7;
constexpr int kStageMusic = 1;
constexpr int kStagesPerWorld = 5;

constexpr int kReadyFrameCount = 150;
constexpr int kHurryFrameCount = 111;
constexpr float kBannerAhead = 15.0f;
constexpr float kBannerHeight = -30.0f;
constexpr float kBannerTilt = 300.0f;
constexpr int kBannerSpeed = 80;

constexpr int kLastDeathFrame = 89;
constexpr int kRespawnDelayMs = 2000;
constexpr int kBlinkPeriodMs = 120;
constexpr int kInvulnerableUntilMs = 6000;
constexpr int kGameOverAmbientStart = 60;
constexpr int kGameOverFadeStep = 2;
constexpr int kFadeWaitMs = 15;

constexpr int kBarLeft = 549;
constexpr int kBarRight = 699;
constexpr int kBarWidth = 150;
constexpr int kPowerMs = 45000;
constexpr uint32_t kSpeedUpMs = 5000;
constexpr int kTimedPowerUps = 3;
constexpr int kExtraLifeStep = 5000;

constexpr float kWarnDistance = 60.0f;
constexpr int kWarnAngle = 170;
constexpr int kWarnPulsePeriod = 100;
constexpr int kWarnHalfPeriod = 50;
constexpr int kWarnFadeStep = 5;

// The stage time against the stage's time limit, in 64 bits so that no elapsed time wraps.
int64_t GetStageElapsed() {
    return static_cast<int64_t>(g_StageTimer.GetElapsed());
}
int64_t GetStageTimeLimit() {
    return kStageTimeLimitMs[g_StageIndex];
}

// Takes the light from 60 down to 0 in 31 steps with a 15 ms wait in each, drawing its own frames,
// so the stage step stands still until the scene changes.
void FadeToGameOver() {
    ReturnCameraToPlay();
    for (int v = kGameOverAmbientStart; v >= 0; v -= kGameOverFadeStep) {
        SetAmbientLight(v);
        Sync();
        Wait(kFadeWaitMs);
    }
    SetScene(kSceneGameOver);
}

void StartHurryMusic() {
    if (GetMusicExist(kStageMusic) != 0) {
        StopMusic(kStageMusic);
        DeleteMusic(kStageMusic);
    }
    char name[64];
    std::snprintf(name, sizeof name, "media\\bgm\\stagebgm%02ds.mp3",
                  g_StageIndex / kStagesPerWorld + 1);
    LoadMusic(name, kStageMusic);
    LoopMusic(kStageMusic);
}

bool IsEnemyTrapped() {
    for (const HoleRecord& hole : g_Holes) {
        if (hole.active != 0 && hole.occupant > 0) return true;
    }
    return false;
}

// The red of the warning tint at pulse phase p: white at 0 and 100, full red at 50.
int GetWarnGreenBlue(int p) {
    // Phase 10 gives 40 * 255 / 50 = 204, phase 50 gives 0 and phase 75 gives 127.
    if (p < kWarnHalfPeriod) return (kWarnHalfPeriod - p) * 255 / kWarnHalfPeriod;
    return (p - kWarnHalfPeriod) * 255 / kWarnHalfPeriod;
}

void SetWarnTint(int v) {
    SetAmbientLightColor(MakeRgb(255, v, v));
}

// Steps the pulse back toward white, by the shorter way.
void FadeWarnTint() {
    int p = g_WarnPulse;
    // Taken before the step, so a fade from phase 12 draws 12, 7 and 2. The step to 0 ends it, and
    // the idle branch of RunWatchBehindWarning then sets plain white.
    const int v = GetWarnGreenBlue(p);
    if (p < kWarnHalfPeriod) {
        p -= kWarnFadeStep;
        if (p <= 0) {
            p = 0;
            g_WarnFading = 0;
        }
    } else {
        p += kWarnFadeStep;
        if (p >= kWarnPulsePeriod) {
            p = kWarnPulsePeriod;
            g_WarnFading = 0;
        }
    }
    g_WarnPulse = p;
    SetWarnTint(v);
}

}  // namespace

// Called anew on each banner frame so that the banner keeps up with her. The offset starts as 15
// units straight up the maze, which is heading 0, and is turned by her heading; at heading 90 it
// points left.
void PlaceBannerAtHeroine(int banner) {
    const ActorRecord& heroine = g_Actors[0];
    const int a = static_cast<int>(GetObjectAngleZ(heroine.objectId));
    float ox = 0.0f;
    float oy = kBannerAhead;
    RotatePoint2D(ox, oy, static_cast<float>(a));
    PositionObject(banner, heroine.posX + ox, heroine.posY + oy, kBannerHeight);
    RotateObject(banner, kBannerTilt, 0.0f, WrapAngle(static_cast<float>(a)));
    SetObjectSpeedScaled(banner, kBannerSpeed);
}

// Compares the direction from her to an enemy with the way her model faces: facing 0, an enemy at
// 172 degrees is behind and one at 160 is not. Walls between them are not looked at.
bool IsEnemyBehindPlayer() {
    const ActorRecord& heroine = g_Actors[0];
    if (heroine.active == 0) return false;
    const int m = static_cast<int>(GetObjectAngleZ(heroine.objectId));
    for (int slot = 1; slot < kActorSlots; ++slot) {
        const ActorRecord& actor = g_Actors[slot];
        if (actor.active == 0 || IsItemType(actor.type)) continue;
        if (GetDistance(heroine.posX, heroine.posY, actor.posX, actor.posY) > kWarnDistance) {
            continue;
        }
        const int d =
            static_cast<int>(GetAngleToPoint(heroine.posX, heroine.posY, actor.posX, actor.posY));
        if (GetAngleDifference(m, d) >= kWarnAngle) return true;
    }
    return false;
}

// With her model loaded, she is removed only once animation frame 89 is reached. Her record is
// still read after RemoveActor, here for lastHitByType and in RunRespawnAndBlink for position and
// angle, so removal must leave those fields alone.
DeathFollowUp RunDeathFollowUp() {
    const ActorRecord& heroine = g_Actors[0];
    if (heroine.animState != kAnimDefeated) return kDeathContinue;
    // Without her model (a missing or damaged file) there is no death animation to wait for.
    if (IsObjectLoaded(heroine.objectId) != 0 &&
        static_cast<int>(GetObjectFrame(heroine.objectId)) < kLastDeathFrame) {
        return kDeathContinue;
    }
    RemoveActor(0);
    // The life was taken at the hit; no lives left (or, never in play, fewer) ends the game.
    if (g_Lives <= 0) {
        FadeToGameOver();
        return kDeathEndStep;
    }
    // This killer restarts the whole stage without entry scenes; after any other she returns
    // through RunRespawnAndBlink while the stage goes on. StartStage has refilled the slots, so
    // the actor loop must not carry on from where it was.
    if (heroine.lastHitByType == kActorSlinko) {
        g_QuickRestart = 1;
        StartStage();
        return kDeathEndStep;
    }
    return kDeathSkipHeroine;
}

void RunReadyBanner() {
    if (g_ReadyFrames == 0) {
        PlaceBannerAtHeroine(kReadyBanner);
        ShowObject(kReadyBanner);
        PlayObject(kReadyBanner);
        g_ReadyFrames = 1;
    } else if (g_ReadyFrames < kReadyFrameCount) {
        PlaceBannerAtHeroine(kReadyBanner);
        ++g_ReadyFrames;
    } else if (g_ReadyFrames == kReadyFrameCount) {
        HideObject(kReadyBanner);
        // The banner is up for 150 frames and comes down on the next. The value 151 matches no
        // branch, which keeps the stage clock from being reset again.
        g_ReadyFrames = kReadyFrameCount + 1;
        g_StageTimer.Reset();
    }
}

bool RunClearedTest() {
    if (IsStageCleared() == 0) return false;
    g_StageTimer.SetPaused(true);
    SetAmbientLightColor(MakeRgb(255, 255, 255));
    g_LastClearBonus = ComputeClearBonus();
    g_Score += g_LastClearBonus;
    // A loop, since one bonus can pass several marks: with the next life at 5000, a score of 10300
    // gives two lives and moves the mark to 15000.
    while (g_Score >= g_NextExtraLife) {
        ++g_Lives;
        g_NextExtraLife += kExtraLifeStep;
    }
    SetScene(kSceneStageClear);
    return true;
}

void RunRespawnAndBlink() {
    ActorRecord& heroine = g_Actors[0];
    const int now = GetTimer();
    const int sinceHit = now - g_DeathTime;
    if (heroine.active == 0 && sinceHit >= kRespawnDelayMs) {
        SpawnActor(kActorSylvet, static_cast<int>(heroine.posX / kCellSize),
                   static_cast<int>(heroine.posY / kCellSize), heroine.targetAngle);
        g_Invulnerable = 1;
    }
    if (g_Invulnerable == 0) return;
    // She changes every 120 ms: at 2000 ms the quotient is 16 and she shows, at 2040 it is 17 and
    // she hides. The end can fall in a hidden slice, as at 6125 with quotient 51, so she is shown
    // once more there.
    if (sinceHit / kBlinkPeriodMs % 2 != 0)
        HideObject(heroine.objectId);
    else
        ShowObject(heroine.objectId);
    if (sinceHit >= kInvulnerableUntilMs) {
        g_Invulnerable = 0;
        ShowObject(heroine.objectId);
    }
}

void RunHurryChaser() {
    const int64_t e = GetStageElapsed();
    const int64_t limit = GetStageTimeLimit();
    // The spawn has to raise g_SlinkoCount, or another chaser would come on each frame past the
    // limit. Arrival sets the banner counter to 0, so a value left from an earlier stage does not
    // matter.
    if (e >= limit && g_SlinkoCount == 0) {
        const int32_t* cell = kHurryChaserCells[g_StageIndex];
        SpawnActor(kActorSlinko, cell[0], cell[1], 0);
        g_HurryFrames = 0;
        ShowObject(kHurryBanner);
        SetObjectSpeedScaled(kHurryBanner, kBannerSpeed);
        PlayObject(kHurryBanner);
        StartHurryMusic();
    }
    if (e >= limit && g_HurryFrames < kHurryFrameCount) {
        PlaceBannerAtHeroine(kHurryBanner);
        ++g_HurryFrames;
    } else if (g_HurryFrames == kHurryFrameCount) {
        HideObject(kHurryBanner);
        g_HurryFrames = kHurryFrameCount + 1;
    }
}

void DrawTimeBar() {
    const int64_t e = GetStageElapsed();
    const int64_t limit = GetStageTimeLimit();
    SetCurrentBitmap(0);
    SetInk(MakeRgb(50, 255, 255), 0);
    // The left edge moves right as time passes: 45000 ms of a 90000 ms limit gives 549 + 75 = 624.
    // Multiplying first keeps the fraction, and the test also keeps a limit of 0 out of the
    // division.
    if (e < limit) DrawBox(kBarLeft + static_cast<int>(e * kBarWidth / limit), 14, kBarRight, 29);
}

void RunCaptureLamp() {
    if (IsEnemyTrapped()) {
        PasteImage(kCaptureLamp, 730, 30, 1);
        if (GetSoundPlaying(kCaptureSound) == 0) LoopSound(kCaptureSound);
    } else if (GetSoundPlaying(kCaptureSound) != 0) {
        StopSound(kCaptureSound);
    }
}

void RunPowerBar() {
    const ActorRecord& heroine = g_Actors[0];
    if (heroine.powered == 0) return;
    const int64_t p = g_PowerTimer.GetElapsed();
    // Power that runs out during a dig lasts until the dig ends, with no bar drawn meanwhile. The
    // reset brings the time back under 45000, so the next frame does not start the transformation
    // again.
    if (p >= kPowerMs && heroine.animState != kAnimDig) {
        SetActorAnimation(0, kAnimTransform);
        g_PowerTimer.Reset();
        return;
    }
    SetCurrentBitmap(0);
    SetInk(MakeRgb(128, 255, 50), 0);
    if (p < kPowerMs)
        DrawBox(kBarLeft + static_cast<int>(p * kBarWidth / kPowerMs), 39, kBarRight, 54);
}

void EndSpeedUp() {
    ActorRecord& heroine = g_Actors[0];
    if (heroine.speedUpActive != 0 && heroine.speedUpTimer.GetElapsed() >= kSpeedUpMs) {
        heroine.speedUpActive = 0;
    }
}

void SpawnTimedPowerUp() {
    const int index = g_TimedItemIndex;
    // The next power-up waits while g_PowerUpCount is not 0, even if its time has come. The index
    // moves on only after a spawn, so a clear flag also holds back the later ones.
    if (index < 0 || index >= kTimedPowerUps || g_PowerUpCount != 0) return;
    if (GetStageElapsed() < kPowerUpTimesMs[index]) return;
    if (g_StageItemFlags[g_StageIndex][index] == 0) return;
    const int32_t* cell = g_StageItemCells[g_StageIndex][index];
    SpawnActor(kActorPowerUp, cell[0], cell[1], 0);
    ++g_TimedItemIndex;
}

// Has three states. With an enemy behind, the pulse advances and the sound loops; once none is,
// the tint fades from the phase it had while the sound plays on; after the fade, white is set on
// every frame and the sound stops. An enemy returning in mid-fade resumes the pulse from the phase
// reached.
void RunWatchBehindWarning() {
    const bool wasBehind = g_WarnBehind != 0;
    g_WarnBehind = IsEnemyBehindPlayer() ? 1 : 0;
    if (wasBehind && g_WarnBehind == 0) g_WarnFading = 1;
    if (g_WarnBehind != 0) {
        SetWarnTint(GetWarnGreenBlue(g_WarnPulse));
        g_WarnPulse = (g_WarnPulse + 1) % kWarnPulsePeriod;
        g_WarnFading = 0;
        if (GetSoundPlaying(kWarningSound) == 0) LoopSound(kWarningSound);
    } else if (g_WarnFading != 0) {
        FadeWarnTint();
    } else {
        SetAmbientLightColor(MakeRgb(255, 255, 255));
        g_WarnPulse = 0;
        if (GetSoundPlaying(kWarningSound) != 0) StopSound(kWarningSound);
    }
}

void RunStageStep() {
    if (GetEscapeKeyState() != 0) {
        SetScene(kSceneQuit);
        return;
    }
    PasteImage(kFramePicture, 0, 0, 1);
    RunReadyBanner();
    if (RunClearedTest()) return;
    if (RunActorLoop()) return;
    RunRespawnAndBlink();
    RunHurryChaser();
    DrawTimeBar();
    RunCaptureLamp();
    RunPowerBar();
    AnimateHoles();
    EndSpeedUp();
    SpawnTimedPowerUp();
    DrawScore();
    DrawStageNumbers();
    DrawLives();
    DrawTreasureCount();
    RunWatchBehindWarning();
}
