/*
 * Builds a stage from the tables for g_StageIndex and resets the progress of a new game.
 * StartStage first silences and empties the old stage, then raises the walls, spawns the enemies,
 * the heroine and the items, and last starts the music, records the unlock and resets the clocks.
 * The order matters: the walls go up on a wiped g_Maze, and the leader can be looked up only once
 * the enemies stand. The spawns share g_QuickRestart, which turns off the entry scenes from the
 * moment it is set.
 */
#include "stage/stage_start.h"

#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "shell/assets.h"
#include "shell/fades.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/actors.h"
#include "stage/cutscenes.h"
#include "stage/frame_rate.h"
#include "stage/holes.h"
#include "stage/maze.h"
#include "stage/movement.h"
#include "stage/stage_step.h"
#include "stage/stage_tables.h"

int32_t g_Score;
int32_t g_Lives;
int32_t g_NextExtraLife;

namespace {

constexpr int kFirstStageOfNewGame = 9;  // the stage headed "#10"
constexpr int kStartLives = 3;
constexpr int kExtraLifeStep = 5000;
constexpr int kStagesPerWorld = 5;

constexpr int kSkySphere = 1;
constexpr int kBackdropImage = 1;
constexpr int kWallBlockBase = 43;
constexpr int kWallBlockRow = 18;
constexpr int kFloorModel = 419;
constexpr int kReadyBanner = 457;
constexpr int kHurryBanner = 428;
constexpr int kClearBanner = 458;
constexpr int kSoundCount = 16;
constexpr int kEnemyEntrySound = 9;
constexpr int kHeroineEntrySound = 14;
constexpr int kStageMusic = 1;

bool IsConfirmDown() {
    return GetJoystickFireA() != 0 || GetSpaceKeyState() != 0;
}

// Polls only: no frame is drawn while a button is held.
void WaitForButtonsReleased() {
    // Returns once a pass finds all four inputs up, so a press left over from the last scene does
    // not skip the entry scenes.
    while (GetSpaceKeyState() != 0 || GetJoystickFireA() != 0 || GetEscapeKeyState() != 0 ||
           GetJoystickFireB() != 0) {
    }
}

void StopStageSounds() {
    StopMusic(kStageMusic);
    for (int n = 1; n <= kSoundCount; ++n)
        StopSound(n);
}

// Empties every slot, the heroine's included, before anything new spawns. The warning state goes
// too, or a red tint begun in the last stage would go on in this one, and g_ReadyFrames at 0 makes
// RunReadyBanner start afresh.
void ClearActorsAndCounters() {
    for (int slot = 0; slot < kActorSlots; ++slot) {
        RemoveActor(slot);
        HideObject(kShadowModelBase + slot);
    }
    ClearLiveCounters();
    g_CaptureCount = 0;
    g_WarnBehind = 0;
    g_WarnFading = 0;
    g_WarnPulse = 0;
    g_ReadyFrames = 0;
}

void LoadBackdrop(int world) {
    char name[64];
    std::snprintf(name, sizeof name, "media\\wall_%02d.png", world);
    LoadImageWithFallback(name, kBackdropImage, 0);
    TextureObject(kSkySphere, kBackdropImage);
}

void HideBannersAndHoles() {
    HideObject(kReadyBanner);
    HideObject(kHurryBanner);
    HideObject(kClearBanner);
    for (int i = 0; i < kHoleSlots; ++i) {
        g_Holes[i].active = 0;
        HideObject(kHoleModelBase + i);
        HideObject(kHoleMarkerBase + i);
    }
}

// Spawns one listed enemy with its entry scene (or at once on a quick start).
void SpawnListedEnemy(int stage, int type) {
    // The cell table has no column for type 0, so type 3 is read at index 2; the angle table has
    // one, so there it is read at 3.
    const int32_t* cell = g_StageActorCells[stage][type - 1];
    const int slot =
        SpawnActor(static_cast<ActorType>(type), cell[0], cell[1], g_StageStartAngles[stage][type]);
    // A full pool or table leaves nothing to frame or show; the built-in stages never cause it.
    if (slot < 0) return;
    const int model = g_Actors[slot].objectId;
    // From a black screen the camera is moved and the model hidden before the fade-in, so the
    // picture does not open on an enemy already standing there.
    if (g_ScreenFadedOut != 0) {
        MoveCameraToActorCloseUp(slot);
        HideObject(model);
        FadeInImage(0);
    }
    // Read again for each enemy. Nothing here clears the flag, so confirm at the second enemy also
    // skips the entries of the later ones and of the heroine.
    if (IsConfirmDown()) g_QuickRestart = 1;
    if (g_QuickRestart != 0) {
        ShowObject(model);
        return;
    }
    if (GetSoundPlaying(kEnemyEntrySound) == 0) LoopSound(kEnemyEntrySound);
    PlayActorEntry(slot);
}

void SpawnListedEnemies(int stage) {
    for (int type = 1; type <= kStageActorTypes; ++type) {
        // RunHurryChaser brings this type in at the time limit, so it is not placed at the start
        // even if listed.
        if (type == kActorSlinko) continue;
        if (g_StageTypeFlags[stage][type - 1] != 0) SpawnListedEnemy(stage, type);
    }
}

void SpawnHeroine(int stage) {
    StopSound(kEnemyEntrySound);
    PlaySound(kHeroineEntrySound);
    StopObject(kHeroineModel);
    SetObjectFrame(kHeroineModel, 1);
    StopObject(kHeroinePoweredModel);
    SetObjectFrame(kHeroinePoweredModel, 1);
    // The other routines address her as slot 0, so this spawn has to land there;
    // ClearActorsAndCounters has emptied it.
    SpawnActor(kActorSylvet, g_StagePlayerStart[stage][0], g_StagePlayerStart[stage][1], 0);
    if (g_QuickRestart != 0)
        FollowActorWithCamera(0);
    else
        PlayActorEntry(0);
    StopSound(kHeroineEntrySound);
}

void ShowLiveShadows() {
    for (int slot = 0; slot < kActorSlots; ++slot) {
        if (g_Actors[slot].active != 0) ShowObject(kShadowModelBase + slot);
    }
}

// The lowest matching slot wins. Slot 0 is the heroine, so 0 can stand for no leader, and
// SteerTowardLeader tests for it.
int FindLeaderSlot() {
    for (int slot = 1; slot < kActorSlots; ++slot) {
        if (g_Actors[slot].active != 0 && g_Actors[slot].type == kActorPobbin) return slot;
    }
    return 0;
}

void StartStageMusic(int world) {
    if (GetMusicExist(kStageMusic) != 0) DeleteMusic(kStageMusic);
    char name[64];
    std::snprintf(name, sizeof name, "media\\bgm\\stagebgm%02d.mp3", world);
    LoadMusic(name, kStageMusic);
    LoopMusic(kStageMusic);
}

}  // namespace

void ResetGameProgress() {
    g_StageIndex = kFirstStageOfNewGame;
    g_Lives = kStartLives;
    g_Score = 0;
    g_NextExtraLife = kExtraLifeStep;
    PositionCamera(0, 0, -50);
    PointCamera(0, 0, 0);
    SetCameraRange(1, 600);
}

void LayOutStageWalls(int stage) {
    std::memset(g_Maze, 0, sizeof g_Maze);
    for (int row = 0; row < kMazeSize; ++row) {
        for (int col = 0; col < kMazeSize; ++col) {
            const bool wall = g_StageWallMaps[stage][row][col] != 0;
            g_Maze[row][col].wall = wall ? 1 : 0;
            // Blocks are numbered 18 to a row: row 2, column 3 is 43 + 36 + 3 = 82.
            const int block = kWallBlockBase + row * kWallBlockRow + col;
            const float x = static_cast<float>(col * kCellSize);
            const float y = static_cast<float>(row * kCellSize);
            PositionObject(block, x, y, wall ? -10.0f : 0.0f);
            if (wall)
                ShowObject(block);
            else
                HideObject(block);
        }
    }
    ShowObject(kFloorModel);
}

void PlaceStageItems(int stage) {
    const uint8_t* flags = g_StageItemFlags[stage];
    const int32_t(*cells)[2] = g_StageItemCells[stage];
    // StartStage does not reset g_TreasureTaken, so a replayed stage stays without a treasure once
    // taken.
    if (flags[kItemTreasure] != 0 && g_TreasureTaken[stage] == 0) {
        SpawnActor(kActorTreasure, cells[kItemTreasure][0], cells[kItemTreasure][1], 0);
    }
    if (flags[kItemSpeedUp] != 0) {
        SpawnActor(kActorSpeedUp, cells[kItemSpeedUp][0], cells[kItemSpeedUp][1], 0);
    }
}

void StartStage() {
    // Only the built-in stages exist; an index from elsewhere is held to them.
    if (g_StageIndex < 0 || g_StageIndex >= kStageCount) g_StageIndex = kFirstStageOfNewGame;
    const int stage = g_StageIndex;
    // Index 9 gives 9 / 5 + 1 = world 2.
    const int world = stage / kStagesPerWorld + 1;

    WaitForButtonsReleased();
    StopStageSounds();
    g_WorkingOnHole = 0;
    ClearActorsAndCounters();
    LayOutStageWalls(stage);
    LoadBackdrop(world);
    SetAmbientLightColor(MakeRgb(255, 255, 255));
    HideBannersAndHoles();
    SpawnListedEnemies(stage);
    SpawnHeroine(stage);
    ShowLiveShadows();
    PlaceStageItems(stage);

    g_TimedItemIndex = 0;
    g_DigButtonLatch = 1;
    g_Invulnerable = 0;
    g_LeaderSlot = FindLeaderSlot();
    SetObjectAlphaFactor(kHeroineModel, 100);
    SetObjectAlphaFactor(kHeroinePoweredModel, 100);
    StartStageMusic(world);

    g_SaveRecord.unlockedStageMask |= GetStageUnlockBit(stage);
    WriteSaveData();
    g_TurnTimer.Reset();
    // RunReadyBanner resets this clock once more when the banner ends, so the banner's frames do
    // not count against the time limit.
    g_StageTimer.Clear();
    g_StageTimer.Reset();
}
