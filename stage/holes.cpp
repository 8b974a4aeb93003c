/*
 * Each open hole is reached through its maze cell: hasHole says there is one and holeIndex picks
 * its record, model and marker. DigHole claims a free slot, DeepenHole and FillHole change the
 * depth and restart the marker animation, and RemoveHole closes the hole. AnimateHoles has to run
 * once per frame, since it moves the markers on and hides a closed model, which makes the slot
 * free again.
 */
#include "stage/holes.h"

#include "engine/engine.h"
#include "stage/actor_anim.h"
#include "stage/actors.h"
#include "stage/frame_rate.h"
#include "stage/maze.h"

HoleRecord g_Holes[kHoleSlots];
int32_t g_CaptureCount;

namespace {

// The comma expression runs InitHoleTable during static initialisation. It must stay below
// g_Holes, because variables in one source file that need run-time initialisation get it in order
// of definition.
[[maybe_unused]] const bool kHoleTableBuilt = (InitHoleTable(), true);

constexpr int kDigSound = 3;
constexpr int kFillSound = 1;
constexpr int kBurySound = 2;
constexpr float kHoleModelHeight = -10.0f;
constexpr float kMarkerRestHeight = -20.0f;
constexpr int kDugFrame = 10;
constexpr int kClosingLastFrame = 5;
constexpr int kHoleAnimSpeed = 50;
constexpr int kMarkerSteps = 10;

// One depth marker animation: rotation, height above the hole model and scale, each from its
// first to its second value over the ten steps.
struct MarkerAnimation {
    float rotationFrom, rotationTo;
    float heightFrom, heightTo;
    float scaleFrom, scaleTo;
};

// Kinds 1 to 5 follow a deepening to that depth, 6 to 10 a filling to depth 10 - kind.
constexpr MarkerAnimation kMarkerAnimations[10] = {
    {225, 180, 5, 10, 20, 20}, {180, 135, 10, 10, 20, 40}, {135, 90, 10, 10, 40, 60},
    {90, 45, 10, 10, 60, 80},  {45, 0, 10, 10, 80, 100},   {0, 45, 10, 10, 100, 80},
    {45, 90, 10, 10, 80, 60},  {90, 135, 10, 10, 60, 40},  {135, 180, 10, 10, 40, 20},
    {180, 225, 10, 5, 20, 20},
};

// The hole index of the cell, or -1 when the cell is outside the grid or holds no hole.
int FindHoleAt(int col, int row) {
    // The grid test comes first because it guards the array access. hasHole must be checked before
    // holeIndex, which still names the old slot after a hole has been removed.
    if (!IsInGrid(col, row) || g_Maze[row][col].hasHole == 0) return -1;
    const int hole = g_Maze[row][col].holeIndex;
    return hole >= 0 && hole < kHoleSlots ? hole : -1;
}

// Slot 0 is the heroine and also the "no occupant" value, so it must not pass.
bool IsEnemySlot(int slot) {
    return slot > 0 && slot < kActorSlots;
}

int FindFreeHoleSlot() {
    for (int i = 0; i < kHoleSlots; ++i) {
        // Being inactive is not enough: a closed hole keeps its slot while its model is still
        // visible, so a new hole cannot cut the closing animation short.
        if (g_Holes[i].active == 0 && IsObjectVisible(kHoleModelBase + i) == 0) return i;
    }
    return -1;
}

// Draws the current step and then advances it. Steps 0 to 10 give eleven draws; the last one
// leaves markerStep at 11, which is kMarkerIdle, and AnimateHoles stops calling.
void StepMarker(int hole) {
    HoleRecord& record = g_Holes[hole];
    const int step = record.markerStep;
    if (record.markerKind >= 1 && record.markerKind <= 10) {
        const MarkerAnimation& anim = kMarkerAnimations[record.markerKind - 1];
        const int model = kHoleModelBase + hole;
        const int marker = kHoleMarkerBase + hole;
        // For kind 3 at step 5 the rotation is 135 + (90 - 135) / 10 * 5 = 112.5 and the scale is
        // 50.
        const float r = InterpolateTenths(anim.rotationFrom, anim.rotationTo, step);
        const float height = InterpolateTenths(anim.heightFrom, anim.heightTo, step);
        const int scale = static_cast<int>(InterpolateTenths(anim.scaleFrom, anim.scaleTo, step));
        RotateObject(marker, r, 0, r);
        // A smaller z is higher. With the model at -10 and a height of 10 the marker stands at
        // -20, its rest height.
        PositionObject(marker, GetObjectPositionX(model), GetObjectPositionY(model),
                       GetObjectPositionZ(model) - height);
        ScaleObject(marker, static_cast<float>(scale), static_cast<float>(scale),
                    static_cast<float>(scale));
    }
    record.markerStep = step + 1;
}

void BuryOccupant(HoleRecord& record) {
    if (!IsEnemySlot(record.occupant)) return;
    SetActorAnimation(record.occupant, kAnimDefeated);
    ++g_CaptureCount;
    PlaySound(kBurySound);
}

}  // namespace

void InitHoleTable() {
    for (HoleRecord& record : g_Holes) {
        record = HoleRecord{};
        record.escapeTimer.Clear();
    }
}

void DigHole(int col, int row) {
    if (!IsInGrid(col, row)) return;
    const int hole = FindFreeHoleSlot();
    if (hole < 0) return;
    HoleRecord& record = g_Holes[hole];
    record.active = 1;
    record.depth = 0;
    record.filling = 0;
    record.depthAtTrap = 0;
    record.occupant = 0;
    // The marker stays hidden and still until the first DeepenHole shows it and sets its step and
    // kind.
    record.markerStep = kMarkerIdle;
    g_Maze[row][col].hasHole = 1;
    g_Maze[row][col].holeIndex = hole;

    const float x = static_cast<float>(col * kCellSize);
    const float y = static_cast<float>(row * kCellSize);
    const int model = kHoleModelBase + hole;
    PositionObject(model, x, y, kHoleModelHeight);
    ShowObject(model);
    SetObjectFrame(model, kDugFrame);
    SetObjectSpeedScaled(model, kHoleAnimSpeed);
    const int marker = kHoleMarkerBase + hole;
    PositionObject(marker, x, y, kMarkerRestHeight);
    SetObjectFrame(marker, 0);
    HideObject(marker);
}

void DeepenHole(int col, int row) {
    const int hole = FindHoleAt(col, row);
    if (hole < 0) return;
    HoleRecord& record = g_Holes[hole];
    ++record.depth;
    // A dig at depth 5 goes to 6 and is put back to 5 without a sound, but the marker still
    // replays the kind 5 animation.
    if (record.depth > kMaxHoleDepth) {
        record.depth = kMaxHoleDepth;
    } else {
        PlaySound(kDigSound);
    }
    ShowObject(kHoleMarkerBase + hole);
    record.markerStep = 0;
    record.markerKind = record.depth;
}

void FillHole(int col, int row) {
    const int hole = FindHoleAt(col, row);
    if (hole < 0) return;
    HoleRecord& record = g_Holes[hole];
    // Filling from depth 3 to 2 shrinks a trapped enemy to 40 percent and starts marker kind 8,
    // which goes from scale 60 to 40. A hole at depth 0 drops to -1 and closes.
    --record.depth;
    if (record.depth < 0) {
        // The burial has to come before RemoveHole, which zeroes the occupant.
        BuryOccupant(record);
        RemoveHole(col, row);
        return;
    }
    if (IsEnemySlot(record.occupant)) {
        const float scale = static_cast<float>(record.depth * 20);
        ScaleObject(g_Actors[record.occupant].objectId, scale, scale, scale);
    }
    PlaySound(kFillSound);
    record.markerStep = 0;
    record.markerKind = 10 - record.depth;
}

void RemoveHole(int col, int row) {
    const int hole = FindHoleAt(col, row);
    if (hole < 0) return;
    HoleRecord& record = g_Holes[hole];
    record.active = 0;
    record.depth = 0;
    record.depthAtTrap = 0;
    record.occupant = 0;
    record.escapeTimer.Clear();
    // The cell keeps its holeIndex: only hasHole tells whether it holds a hole.
    g_Maze[row][col].hasHole = 0;
    // AnimateHoles waits for the last of these frames before it hides the model, so both must use
    // kClosingLastFrame.
    PlayObjectFrames(kHoleModelBase + hole, 0, kClosingLastFrame);
    StopObject(kHoleMarkerBase + hole);
    HideObject(kHoleMarkerBase + hole);
}

void AnimateHoles() {
    for (int hole = 0; hole < kHoleSlots; ++hole) {
        const HoleRecord& record = g_Holes[hole];
        const int model = kHoleModelBase + hole;
        if (record.active == 0) {
            // A closing hole frees its slot once its closing frames have played.
            if (IsObjectVisible(model) != 0 && GetObjectFrame(model) >= kClosingLastFrame) {
                HideObject(model);
            }
            continue;
        }
        if (record.markerStep >= 0 && record.markerStep <= kMarkerSteps) StepMarker(hole);
    }
}

float InterpolateTenths(float a, float b, int step) {
    return a + (b - a) / 10.0f * static_cast<float>(step);
}

int CountActiveHoles() {
    int count = 0;
    for (const HoleRecord& record : g_Holes) {
        if (record.active != 0) ++count;
    }
    return count;
}

// Gives 600 or 400 ms for an occupied or empty hole, and 300 or 200 ms while the heroine is
// powered. An index outside the table counts as an empty hole.
int GetHoleActionDelay(int hole) {
    int delay = g_Actors[0].powered != 0 ? 300 : 600;
    const bool occupied = hole >= 0 && hole < kHoleSlots && g_Holes[hole].occupant > 0;
    if (!occupied) delay = static_cast<int>(delay / 1.5);
    return delay;
}
