/*
 * Lists the reached stages behind a back entry and shows the choice on two dials. EnterStageSelect
 * builds the list from the save record and starts on its last stage; RunStageSelectStep lets a
 * direction move the cursor, then reads confirm and cancel. Both exits set g_BackToTitle before
 * SetScene, because LeaveStageSelect chooses its way out by it. The slides and dial turns run
 * their own Sync loops, so no input is read until they end.
 */
#include "scenes/stage_select.h"

#include <algorithm>

#include "engine/engine.h"
#include "scenes/scene_input.h"
#include "scenes/scenes.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/fades.h"
#include "shell/save_data.h"
#include "shell/scene.h"

int32_t g_StageEntryCount = 0;
int32_t g_StageCursor = 0;
int32_t g_StagePrevCursor = 0;
uint8_t g_BackToTitle = 0;

namespace {

constexpr int kStageCount = 20;
constexpr int kRoundsPerWorld = 5;
constexpr int kDialTurnSteps = 5;
constexpr int kSlideFrames = 20;

// The stage display slides along x; the menu model makes room for it.
void PlaceStageDisplay(float x) {
    PositionObject(kStagePanelObject, x, -1.5f, 999);
    PositionObject(kWorldDialObject, x, -1.5f, 999);
    PositionObject(kRoundDialObject, x, -1.5f, 999);
}

void SlideStageDisplayIn() {
    // The display's x runs from -10 to 0 in 21 positions while the menu moves from 0 to 10, where
    // it stays until LeaveStageSelect puts it back.
    for (int k = kSlideFrames; k >= 0; --k) {
        const float x = -static_cast<float>(k) / 2;
        PlaceStageDisplay(x);
        PositionObject(kTitleMenuObject, 10 + x, 0, 1000);
        Sync();
        Wait(15);
    }
}

void SlideStageDisplayOut() {
    for (int k = 0; k <= kSlideFrames; ++k) {
        PlaceStageDisplay(-static_cast<float>(k) / 2);
        Sync();
        Wait(15);
    }
}

void MoveStageCursor(int step) {
    g_StagePrevCursor = g_StageCursor;
    g_StageCursor = std::clamp(g_StageCursor + step, 0, g_StageEntryCount - 1);
    g_MenuInputLatch = 1;
    // Up on the back entry stays there and turns nothing.
    if (step < 0 && g_StageCursor == 0 && g_StagePrevCursor == 0) return;
    // Down on the last entry also leaves the cursor where it was; equal entries then only set the
    // same angles again.
    TurnStageDials(g_StageCursor, g_StagePrevCursor);
}

// Up moves toward the back entry, down toward later stages.
void ReadStageDirection() {
    if (const int step = ReadLatchedMenuStep(); step != 0) MoveStageCursor(step);
}

void StartChosenStage() {
    StopMusic(kTitleMusic);
    LoadAllAssets();
    FadeOutScreen();
    ClearScreen();
    g_ContinueStage = g_StageCursor - 1;
    g_BackToTitle = 0;
    SetScene(kSceneStage);
}

void ReturnToTitle() {
    g_BackToTitle = 1;
    SetScene(kSceneTitle);
}

}  // namespace

int CountReachedStages(uint32_t unlockedMask) {
    // A gap ends the count: with stages 0, 1 and 3 unlocked it gives 2. An empty mask still gives
    // 1, so the list has at least two entries.
    int count = 0;
    while (count < kStageCount && (unlockedMask & GetStageUnlockBit(count)) != 0)
        ++count;
    return std::max(count, 1);
}

float GetWorldDialAngle(int entry) {
    if (entry <= 0) return 120;
    // The integer division keeps five entries on one angle: entries 1 to 5 give 150, and 6 to 10
    // give 150 + 28.5 = 178.5.
    return WrapAngle(150 + 28.5f * static_cast<float>((entry - 1) / kRoundsPerWorld));
}

float GetRoundDialAngle(int entry) {
    if (entry <= 0) return 90;
    // Entry 7 gives (7 - 1) % 5 = 1, so 148.5.
    return WrapAngle(120 + 28.5f * static_cast<float>((entry - 1) % kRoundsPerWorld));
}

void TurnStageDials(int newEntry, int oldEntry) {
    const float newWorld = GetWorldDialAngle(newEntry);
    const float newRound = GetRoundDialAngle(newEntry);
    if (newEntry == oldEntry) {
        RotateObjectX(kWorldDialObject, newWorld);
        RotateObjectX(kRoundDialObject, newRound);
        return;
    }
    const float oldWorld = GetWorldDialAngle(oldEntry);
    const float oldRound = GetRoundDialAngle(oldEntry);
    // Straight along the difference, never across 0; a dial whose angle stays is not touched.
    for (int i = 0; i <= kDialTurnSteps; ++i) {
        // From entry 5 to 6 the world dial turns from 150 to 178.5 while the round dial runs back
        // from 234 to 120. The last pass has share 1 and ends on the target.
        const float share = static_cast<float>(i) / kDialTurnSteps;
        if (oldWorld != newWorld)
            RotateObjectX(kWorldDialObject, WrapAngle(oldWorld + (newWorld - oldWorld) * share));
        if (oldRound != newRound)
            RotateObjectX(kRoundDialObject, WrapAngle(oldRound + (newRound - oldRound) * share));
        Sync();
        Wait(12);
    }
}

void EnterStageSelect() {
    LoadTitleModels();
    const int reached = CountReachedStages(g_SaveRecord.unlockedStageMask);
    g_StageEntryCount = reached + 1;
    g_StageCursor = reached;
    // Equal entries set the angles at once, before the dials are shown.
    TurnStageDials(g_StageCursor, g_StageCursor);
    SetUpTitleView(200);
    for (int object : {kTitleBackdropObject, kTitleCharacterObject, kStagePanelObject,
                       kTitleMenuObject, kWorldDialObject, kRoundDialObject}) {
        ShowObject(object);
    }
    SlideStageDisplayIn();
}

void RunStageSelectStep() {
    ReadStageDirection();
    if (IsConfirmDown()) {
        if (g_StageCursor >= 1) {
            StartChosenStage();
        } else {
            ReturnToTitle();
        }
        WaitForConfirmReleased();
        return;
    }
    if (IsCancelDown()) {
        ReturnToTitle();
        WaitForCancelReleased();
        return;
    }
    RunTitleIdleAnimation();
}

void LeaveStageSelect() {
    if (g_BackToTitle != 0) {
        SlideStageDisplayOut();
    } else {
        PlaceStageDisplay(0);
    }
    PositionObject(kTitleMenuObject, 0, 0, 1000);
    HideObject(kStagePanelObject);
    HideObject(kWorldDialObject);
    HideObject(kRoundDialObject);
    DeleteLight(kTitleLight);
    SetAmbientLight(60);
}
