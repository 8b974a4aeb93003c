#include "stage/collisions.h"

#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "shell/save_data.h"
#include "stage/cutscenes.h"
#include "stage/enemy_ai.h"
#include "stage/holes.h"
#include "stage/movement.h"
#include "stage/stage_start.h"
#include "stage/stage_step.h"

namespace {

constexpr int kItemSound = 10;
constexpr int kScreamSound = 12;

bool IsHeroineTouchable(const ActorRecord& heroine) {
    return heroine.active != 0 && heroine.hitPoints > 0 && heroine.animState != kAnimDefeated &&
           heroine.animState != kAnimVictory && IsIgnoredType(heroine.type) == 0;
}

void TakePowerUp(ActorRecord& heroine) {
    if (heroine.powered != 0) {
        // Taken while powered: the 45 seconds start again.
        g_PowerTimer.Reset();
        return;
    }
    SetActorAnimation(0, kAnimTransform);
    g_PowerTimer.Clear();
    g_PowerTimer.Reset();
}

void TakeTreasure() {
    // A crafted save file can start the count anywhere; it stops at its largest value.
    if (g_TreasureCount < std::numeric_limits<int32_t>::max()) ++g_TreasureCount;
    if (g_StageIndex >= 0 && g_StageIndex < kTreasureFlags) g_TreasureTaken[g_StageIndex] = 1;
}

// The heroine's position is cut to even whole units so that her faster steps still land on the
// cell centres.
float CutToEvenUnits(float v) {
    int whole = static_cast<int>(v);
    whole -= whole % 2;
    return static_cast<float>(whole);
}

void TakeSpeedUp(ActorRecord& heroine) {
    heroine.speedUpActive = 1;
    heroine.speedUpTimer.Reset();
    heroine.posX = CutToEvenUnits(heroine.posX);
    heroine.posY = CutToEvenUnits(heroine.posY);
}

void TakeItem(int slot) {
    ActorRecord& heroine = g_Actors[0];
    switch (g_Actors[slot].type) {
        case kActorPowerUp:
            TakePowerUp(heroine);
            break;
        case kActorTreasure:
            TakeTreasure();
            break;
        case kActorSpeedUp:
            TakeSpeedUp(heroine);
            break;
        default:
            break;
    }
    PlaySound(kItemSound);
    RemoveActor(slot);
}

// A catch can cut the transformation's blink short while it shows the other model; she goes on
// as her current model, so that one must be the one in view or she would play on invisible.
void ShowCurrentHeroineModel() {
    const int current = g_Actors[0].objectId;
    ShowObject(current);
    HideObject(current == kHeroinePoweredModel ? kHeroineModel : kHeroinePoweredModel);
}

void CatchEnemy(int slot) {
    SetActorAnimation(0, kAnimCatch);
    PlayEnemyVanish(slot);
    RemoveActor(slot);
    SetActorAnimation(0, kAnimIdle);
    ShowCurrentHeroineModel();
}

void HitHeroine(const ActorRecord& enemy) {
    ActorRecord& heroine = g_Actors[0];
    --heroine.hitPoints;
    heroine.lastHitByType = enemy.type;
    if (heroine.hitPoints != 0) return;
    --g_Lives;
    g_DeathTime = GetTimer();
    SetActorAnimation(0, kAnimDefeated);
    PlaySound(kScreamSound);
}

// Returns true when the contact ended the mover's turn (an item taken or an enemy caught).
bool ResolveHeroineContact(int slot, float x, float y) {
    if (g_Invulnerable != 0) return false;
    const ActorRecord& heroine = g_Actors[0];
    if (!IsHeroineTouchable(heroine)) return false;
    const float radius = heroine.powered != 0 ? kPoweredContactRadius : kContactRadius;
    if (GetDistance(x, y, heroine.posX, heroine.posY) > radius) return false;

    const ActorRecord& mover = g_Actors[slot];
    if (IsItemType(mover.type) || IsIgnoredType(mover.type) != 0) {
        TakeItem(slot);
        return true;
    }
    if (heroine.powered != 0 && mover.type != kActorSlinko) {
        CatchEnemy(slot);
        return true;
    }
    HitHeroine(mover);
    return false;
}

void ResetModelScale(const ActorRecord& actor) {
    ScaleObject(actor.objectId, 100, 100, 100);
}

void TrapInHole(int slot, int hole, int col, int row) {
    ActorRecord& mover = g_Actors[slot];
    HoleRecord& record = g_Holes[hole];
    mover.trapped = 1;
    mover.posX = static_cast<float>(col * kCellSize);
    mover.posY = static_cast<float>(row * kCellSize);
    record.depthAtTrap = record.depth;
    record.occupant = slot;
    record.escapeTimer.Clear();
    record.escapeTimer.Reset();
    SetActorAnimation(slot, kAnimTrapped);
}

// A second enemy breaks an occupied hole: the hole closes and its prisoner, unless it is being
// buried, comes out alerted.
void BreakHole(int slot, int occupant, int col, int row) {
    RemoveHole(col, row);
    g_Maze[row][col].hasHole = 0;
    g_Maze[row][col].holeIndex = 0;
    if (occupant == slot || occupant <= 0 || occupant >= kActorSlots) return;
    ActorRecord& prisoner = g_Actors[occupant];
    if (prisoner.animState == kAnimDefeated) return;
    prisoner.trapped = 0;
    ResetModelScale(prisoner);
    SetActorAnimation(occupant, kAnimIdle);
    AlertEnemy(occupant);
}

bool IsHeroineWorkingOn(int hole) {
    return g_WorkingOnHole != 0 && g_WorkingHoleIndex == hole;
}

void FallIntoHole(int slot, int hole, int col, int row) {
    const int occupant = g_Holes[hole].occupant;
    if (occupant != 0) {
        BreakHole(slot, occupant, col, row);
        return;
    }
    // No enemy falls into the hole the heroine is working on.
    if (g_Actors[0].animState == kAnimDig && IsHeroineWorkingOn(hole)) return;
    TrapInHole(slot, hole, col, row);
}

void TryClimbOut(int slot, int hole, int col, int row) {
    ActorRecord& mover = g_Actors[slot];
    if (IsHeroineWorkingOn(hole)) return;
    const HoleRecord& record = g_Holes[hole];
    if (record.escapeTimer.GetElapsed() < GetEscapeTimeMs(mover.type, record.depthAtTrap)) return;
    mover.trapped = 0;
    ResetModelScale(mover);
    RemoveHole(col, row);
    AlertEnemy(slot);
}

void ResolveHoles(int slot, float x, float y) {
    const ActorRecord& mover = g_Actors[slot];
    const int col = GetNearestCell(x);
    const int row = GetNearestCell(y);
    if (!IsInGrid(col, row)) return;
    const MazeCell& cell = g_Maze[row][col];
    const bool hasHole = cell.hasHole != 0 && cell.holeIndex >= 0 && cell.holeIndex < kHoleSlots;
    const int hole = cell.holeIndex;
    const float centreX = static_cast<float>(col * kCellSize);
    const float centreY = static_cast<float>(row * kCellSize);
    if (mover.trapped == 0 && mover.type != kActorSlinko && !IsItemType(mover.type) && hasHole &&
        GetDistance(x, y, centreX, centreY) <= kHoleReach) {
        FallIntoHole(slot, hole, col, row);
        return;
    }
    // A trapped enemy always stands in its hole's cell; without a hole there it has nothing to
    // climb out of, and closing another cell's hole through a stale index would be wrong.
    if (mover.trapped != 0 && hasHole) TryClimbOut(slot, hole, col, row);
}

int SumCountedEnemies() {
    return g_PobbinCount + g_TaskerCount + g_LindleCount + g_RazzekCount + g_WozzelCount +
           g_HemsbyCount + g_BrakkoCount + g_FennicCount + g_QuimbyCount + g_NuffleCount +
           g_ImpostorPobbinCount + g_ImpostorTaskerCount + g_ImpostorWozzelCount +
           g_ImpostorHemsbyCount + g_ImpostorLindleCount;
}

}  // namespace

uint32_t GetEscapeTimeMs(ActorType type, int depth) {
    if (depth < 0) depth = 0;
    uint32_t ms = depth >= kMaxHoleDepth ? 7500u : static_cast<uint32_t>(depth + 1) * 1200u;
    if (type == kActorHemsby || type == kActorFennic || type == kActorImpostorHemsby) {
        ms = ms / 3 * 2;
    }
    return ms;
}

void ResolveActorCollisions(int slot) {
    if (slot <= 0 || slot >= kActorSlots) return;
    if (g_Actors[slot].active == 0) return;
    const float x = g_Actors[slot].posX;
    const float y = g_Actors[slot].posY;
    if (ResolveHeroineContact(slot, x, y)) return;
    if (g_Actors[slot].active != 0) ResolveHoles(slot, x, y);
}

uint8_t IsStageCleared() {
    return SumCountedEnemies() <= 0 && g_Actors[0].animState != kAnimDig ? 1 : 0;
}

uint8_t IsIgnoredType(ActorType) {
    return 0;
}
