// Scenes and the one way to change them.
#pragma once

#include <cstdint>

enum SceneId : int32_t {
    kSceneNone = 0,
    kSceneStage = 1,
    kSceneStageClear = 2,
    kSceneGameOver = 3,
    kSceneTitle = 4,
    kSceneOpening = 5,
    kSceneEnding = 6,
    kSceneIntermission = 7,
    kSceneGallery = 8,
    kSceneGalleryPicture = 9,
    kSceneStageSelect = 10,
    kSceneQuit = 11,
};

// The current scene; only SetScene writes it.
extern SceneId g_SceneState;
// 1 makes the next stage start without the actors' entry scenes; SetScene clears it.
extern uint8_t g_QuickRestart;
// The stage-clear scene's frame counter and cheer flag; zeroed on entering stage clear.
extern int32_t g_ClearFrameCount;
extern uint8_t g_ClearCheerPlayed;
// Set on entering game over and never cleared.
extern uint8_t g_AfterGameOver;

// Leaves the current scene, enters `next`, stores it and waits until confirm is released.
// Does nothing at all when `next` is the current scene.
void SetScene(SceneId next);
