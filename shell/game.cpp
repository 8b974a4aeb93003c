/*
 * Prepares display, camera, data and assets, then repeats scene turns until one reports the end or
 * the window closes. Each turn picks a step function by g_SceneState; a step leaves its scene
 * through SetScene, and the next turn acts on the new state. Quitting from the game-over step
 * therefore takes one more turn: the step sets kSceneQuit and the following turn ends the loop.
 */
#include "shell/game.h"

#include "engine/engine.h"
#include "scenes/scenes.h"
#include "shell/assets.h"
#include "shell/random.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/speed_table.h"
#include "stage/stage_flow.h"
#include "stage/stage_tables.h"

namespace {

constexpr int kGameOverImage = 32;
constexpr int kGameOverSound = 13;

void SetUpDisplay() {
    DisableAutoSync();
    SetSyncRate(62);
    DisableBackdrop();
    // When the check returns 0 the display mode is left as it is.
    if (CheckDisplayMode(800, 600, 32) != 0) SetDisplayMode(800, 600, 32);
    SetImageColorKey(255, 0, 255);
    DisableAutoCamera();
    SetWindowSize(800, 600);
    SetWindowLayout(1, 1, 0);
    SetWindowTitle("Vantorra体験版");
    DisableEscapeKey();
    SetFullscreenMode();
    HideMouse();
}

void SetUpCameraAndLight() {
    PositionCamera(0, 0, -50);
    PointCamera(0, 0, 0);
    SetCameraRange(1, 1000);
    SeedRandom(static_cast<uint32_t>(GetTimer()));
    SetPointLight(0, 160, 160, -100);
    SetAmbientLight(60);
}

}  // namespace

// Escape is tested before the fire button and the space key, so it wins when both are down. A turn
// that leaves the scene returns false, and RunSceneTurn then goes on to the next turn without a
// Sync.
bool RunGameOverStep() {
    if (GetEscapeKeyState() != 0) {
        SetScene(kSceneQuit);
        return false;
    }
    PasteImage(kGameOverImage, 0, 0, 0);
    if (GetJoystickFireA() != 0 || GetSpaceKeyState() != 0) {
        StopSound(kGameOverSound);
        SetScene(kSceneStage);
        return false;
    }
    return true;
}

bool RunSceneTurn() {
    bool sync = true;
    switch (g_SceneState) {
        case kSceneQuit:
            return false;
        case kSceneOpening:
            RunOpeningStep();
            break;
        case kSceneEnding:
            RunEndingStep();
            break;
        case kSceneIntermission:
            RunIntermissionStep();
            break;
        case kSceneTitle:
            RunTitleStep();
            break;
        case kSceneGallery:
            RunGalleryStep();
            break;
        case kSceneGalleryPicture:
            RunGalleryPictureStep();
            break;
        case kSceneStageSelect:
            RunStageSelectStep();
            break;
        case kSceneGameOver:
            sync = RunGameOverStep();
            break;
        case kSceneStageClear:
            RunStageClearStep();
            break;
        // Takes kSceneStage and also a state that has no case of its own.
        default:
            RunStageStep();
            break;
    }
    if (sync) Sync();
    return true;
}

void RunGame() {
    SetUpDisplay();
    SetUpCameraAndLight();
    LoadSaveData();
    ParseStageTables();
    LoadSpeedTable();
    LoadAllAssets();
    SetScene(kSceneStage);
    while (CheckAppRunning() != 0)
        if (!RunSceneTurn()) break;
}
