/*
 * Switches the game between scenes. SetScene tears down the current scene, sets up the next one
 * and only then records the change. What entering a stage does depends on the scene left: it may
 * carry on with the run, reset it, or reset it and resume at g_ContinueStage. Stage clear and game
 * over set that continue stage from g_StageIndex.
 */
#include "shell/scene.h"

#include "engine/engine.h"
#include "scenes/scenes.h"
#include "shell/assets.h"
#include "shell/save_data.h"
#include "stage/stage_flow.h"

SceneId g_SceneState = kSceneNone;
uint8_t g_QuickRestart = 0;
int32_t g_ClearFrameCount = 0;
uint8_t g_ClearCheerPlayed = 0;
uint8_t g_AfterGameOver = 0;

namespace {

constexpr int kGameOverImage = 32;
constexpr int kGameOverSound = 13;
constexpr int kGalleryLoopSound = 15;
constexpr int kBackgroundMusic = 1;
constexpr int kTransformEmitter = 1;
constexpr int kLastStage = 19;

void StopStageSounds() {
    // The range includes the game-over sound, 13, so EnterGameOver has to start that sound after
    // this call.
    for (int sound = 1; sound <= 16; ++sound)
        StopSound(sound);
}

// Stage and stage clear have no case here. Stage sounds are silenced by the entry code of stage
// clear and game over instead.
void LeaveScene(SceneId current, SceneId next) {
    switch (current) {
        case kSceneGameOver:
            DeleteImage(kGameOverImage);
            break;
        case kSceneTitle:
            LeaveTitle();
            break;
        case kSceneOpening:
            LeaveOpening();
            break;
        case kSceneEnding:
            LeaveEnding();
            break;
        case kSceneIntermission:
            LeaveIntermission();
            break;
        case kSceneGallery:
            LeaveGallery();
            // Opening a picture from the gallery leaves the loop playing.
            if (next == kSceneTitle) StopSound(kGalleryLoopSound);
            break;
        case kSceneGalleryPicture:
            LeaveGalleryPicture();
            break;
        case kSceneStageSelect:
            LeaveStageSelect();
            break;
        default:
            break;
    }
}

void EnterStage(SceneId from) {
    switch (from) {
        // Both of these continue the run, so progress is kept.
        case kSceneStageClear:
        case kSceneIntermission:
            break;
        case kSceneGameOver:
            SetAmbientLight(60);
            ResetGameProgress();
            break;
        case kSceneTitle:
        case kSceneStageSelect:
            ResetGameProgress();
            // Set after the reset, so the continue stage wins over whatever index the reset
            // leaves.
            g_StageIndex = g_ContinueStage;
            break;
        default:
            ResetGameProgress();
            break;
    }
    g_QuickRestart = 0;
    StartStage();
}

void EnterStageClear() {
    // Clearing stage 18 gives 19, and clearing 19 stays at 19.
    g_ContinueStage = g_StageIndex == kLastStage ? kLastStage : g_StageIndex + 1;
    WriteSaveData();
    g_ClearCheerPlayed = 0;
    g_ClearFrameCount = 0;
    StopStageSounds();
    SetAmbientLightColor(MakeRgb(255, 255, 255));
    // The clear tune reuses the music number of the stage, so the old music is deleted before the
    // load.
    if (GetMusicExist(kBackgroundMusic) != 0) DeleteMusic(kBackgroundMusic);
    LoadMusic("media\\bgm\\clearbgm.mp3", kBackgroundMusic);
    PlayMusic(kBackgroundMusic);
}

void EnterGameOver() {
    // The lost stage itself, not the one after it, is where a start from the title resumes.
    g_ContinueStage = g_StageIndex;
    WriteSaveData();
    g_AfterGameOver = 1;
    StopStageSounds();
    StopMusic(kBackgroundMusic);
    DeleteMusic(kBackgroundMusic);
    HideObject(2);
    HideObject(3);
    LoadImageWithFallback("media\\gameover.png", kGameOverImage, 1);
    DeleteParticles(kTransformEmitter);
    PlaySound(kGameOverSound);
}

void EnterScene(SceneId next, SceneId from) {
    switch (next) {
        case kSceneStage:
            EnterStage(from);
            break;
        case kSceneStageClear:
            EnterStageClear();
            break;
        case kSceneGameOver:
            EnterGameOver();
            break;
        case kSceneTitle:
            EnterTitle(from == kSceneStageSelect ? 0 : 1);
            break;
        case kSceneOpening:
            EnterOpening();
            break;
        case kSceneEnding:
            EnterEnding();
            break;
        case kSceneIntermission:
            EnterIntermission();
            break;
        case kSceneGallery:
            EnterGallery();
            break;
        case kSceneGalleryPicture:
            EnterGalleryPicture();
            break;
        case kSceneStageSelect:
            EnterStageSelect();
            break;
        default:
            break;
    }
}

// Polls only: no frame is drawn and no message pumped while confirm is held.
void WaitForConfirmRelease() {
    while (GetJoystickFireA() != 0 || GetSpaceKeyState() != 0) {
    }
}

}  // namespace

// While the leave and enter functions run, g_SceneState still names the old scene. kSceneQuit has
// no entry code, so it is simply stored. The wait comes last, so the key press that caused the
// change has ended before the new scene can poll it.
void SetScene(SceneId next) {
    if (next == g_SceneState) return;
    const SceneId current = g_SceneState;
    LeaveScene(current, next);
    EnterScene(next, current);
    g_SceneState = next;
    WaitForConfirmRelease();
}
