/*
 * Runs one frame of the scene shown after a stage is cleared. Escape switches to the quit scene
 * before anything is drawn; otherwise the banner, the victory pose with its cheer and the confirm
 * button are handled in turn, and the score displays and particles come last. Progress between
 * frames lives in g_ClearFrameCount and g_ClearCheerPlayed, which must both be 0 when the scene
 * begins.
 */
#include "stage/stage_clear.h"

#include "engine/engine.h"
#include "shell/scene.h"
#include "stage/actor_anim.h"
#include "stage/actors.h"
#include "stage/hud.h"
#include "stage/stage_step.h"

namespace {

constexpr int kFramePicture = 17;
constexpr int kClearBanner = 458;
constexpr int kCheerSound = 11;
constexpr int kClearMusic = 1;
constexpr int kTransformEmitter = 1;
constexpr int kSoundCount = 16;
constexpr int kBannerFrames = 150;
constexpr int kLastVictoryFrame = 75;
// The clear scene winds the particles down sooner than play does.
constexpr uint32_t kEmitterDeleteMs = 2000;
constexpr uint32_t kEmitterStopMs = 1500;

bool IsConfirmDown() {
    return GetJoystickFireA() != 0 || GetSpaceKeyState() != 0;
}

// Polls only, like every release wait of the game.
void WaitForAllButtonsReleased() {
    while (GetJoystickFireA() != 0 || GetSpaceKeyState() != 0 || GetJoystickFireB() != 0 ||
           GetEscapeKeyState() != 0) {
    }
}

void RunClearBanner() {
    if (g_ClearFrameCount == 0) {
        PlaceBannerAtHeroine(kClearBanner);
        ShowObject(kClearBanner);
        PlayObject(kClearBanner);
        for (int n = 1; n <= kSoundCount; ++n)
            StopSound(n);
        // From 1 the count rises once a frame to 150, then holds there while the music plays. The
        // final 151 matches no branch, so the banner is hidden only once.
        g_ClearFrameCount = 1;
    } else if (g_ClearFrameCount < kBannerFrames) {
        PlaceBannerAtHeroine(kClearBanner);
        ++g_ClearFrameCount;
    } else if (g_ClearFrameCount == kBannerFrames) {
        // The banner stays, frozen, until the clear music has ended.
        if (GetMusicPlaying(kClearMusic) == 0) {
            HideObject(kClearBanner);
            g_ClearFrameCount = kBannerFrames + 1;
        }
    }
}

void PlayCheerAtEndOfPose() {
    const ActorRecord& heroine = g_Actors[0];
    if (g_ClearCheerPlayed != 0 || heroine.animState != kAnimVictory) return;
    // The flag above, not this frame test, keeps the cheer from repeating while the pose rests at
    // or past frame 75.
    if (GetObjectFrame(heroine.objectId) < kLastVictoryFrame) return;
    StopSound(kCheerSound);
    PlaySound(kCheerSound);
    g_ClearCheerPlayed = 1;
}

void WindDownParticles() {
    const uint32_t p = g_PowerTimer.GetElapsed();
    if (p > kEmitterDeleteMs) {
        DeleteParticles(kTransformEmitter);
    } else if (p >= kEmitterStopMs) {
        // From 1500 to 2000 ms emission is off but the emitter still exists.
        SetParticleLife(kTransformEmitter, 0);
        SetParticleEmissions(kTransformEmitter, 0);
        SetParticleVelocity(kTransformEmitter, 0);
    }
}

}  // namespace

void RunStageClearStep() {
    if (GetEscapeKeyState() != 0) {
        SetScene(kSceneQuit);
        return;
    }
    PasteImage(kFramePicture, 0, 0, 1);
    RunClearBanner();
    SetActorAnimation(0, kAnimVictory);
    PlayCheerAtEndOfPose();
    if (IsConfirmDown()) {
        StopMusic(kClearMusic);
        HideObject(kHeroineModel);
        HideObject(kHeroinePoweredModel);
        SetScene(kSceneStage);
        // Fire and space also dig during play, so the confirming press must end before the stage
        // reads them.
        WaitForAllButtonsReleased();
        return;
    }
    DrawScore();
    DrawStageNumbers();
    DrawLives();
    DrawTreasureCount();
    WindDownParticles();
}
