/*
 * Owns the actor table and moves actors in and out of it. SpawnActor looks up the type's
 * constants, claims a hidden model and a free slot, fills the record, then starts the animation,
 * counter and shadow. RemoveActor undoes this by clearing `active`, hiding the model and shadow
 * and lowering the counter. Two marks decide what is free: `active` for a slot and visibility for
 * a pooled model, so code that hides or shows a model by itself also changes what the next spawn
 * may take.
 */
#include "stage/actors.h"

#include "engine/engine.h"
#include "stage/frame_rate.h"
#include "stage/player_state.h"
#include "stage/speed_table.h"

// These are the values of an empty slot. FillSpawnedRecord starts from them too, so a new field
// needs a sensible default here or an explicit value there.
ActorRecord::ActorRecord()
    : active(0),
      posX(0),
      posY(0),
      posZ(0),
      type(kActorSylvet),
      objectId(0),
      direction(kDirNone),
      prevDirection(kDirNone),
      animState(kAnimIdle),
      powered(0),
      targetAngle(0),
      speed(0),
      hitPoints(0),
      animSpeed(0),
      trapped(0),
      speedUpStamp(0),
      buryScale(0),
      turnAlternate(0),
      turnPreference(kTurnStraight),
      balloonKind(kBalloonNone),
      justTurned(0),
      balloonObject(0),
      balloonPhase(0),
      sightCells(0),
      speedUpTimer(),
      speedUpActive(0),
      aiMode(kAiWait),
      aiModeTimer(),
      lastCol(0),
      lastRow(0),
      lastHitByType(kActorSylvet),
      decisionCol(0),
      decisionRow(0),
      decisionTimer(),
      firstDecision(0) {}

ActorRecord g_Actors[kActorSlots];

int32_t g_PobbinCount;
int32_t g_TaskerCount;
int32_t g_LindleCount;
int32_t g_RazzekCount;
int32_t g_SlinkoCount;
int32_t g_WozzelCount;
int32_t g_HemsbyCount;
int32_t g_BrakkoCount;
int32_t g_FennicCount;
int32_t g_QuimbyCount;
int32_t g_NuffleCount;
int32_t g_ImpostorPobbinCount;
int32_t g_ImpostorTaskerCount;
int32_t g_ImpostorWozzelCount;
int32_t g_ImpostorHemsbyCount;
int32_t g_ImpostorLindleCount;
int32_t g_PowerUpCount;

int32_t g_LeaderSlot;

namespace {

// What SpawnActor applies for one type. A pool of 0 models marks a number that is no actor type.
struct ActorTypeInfo {
    int firstModel;
    // Models run from firstModel upward without gaps. The count also limits how many actors can
    // hold a model of this pool at once.
    int modelCount;
    float posZ;
    int sightCells;
    TurnPreference turnPreference;
    // When set, the actor begins in kAiWait instead of kAiNormal.
    bool startsWaiting;
    // Null for types that are not counted. Several types may point to the same counter.
    int32_t* counter;
};

// Models 7 to 11 serve type 4 and types 17 to 25 together, so at most five of all these types can
// be spawned at a time.
constexpr int kRazzekPool = 7;
constexpr int kRazzekPoolSize = 5;

// Types 17 to 25 share type 4's models and counter but keep the default sight.
const ActorTypeInfo kActorTypeInfo[kActorTypeCount] = {
    {kHeroineModel, 1, -21, 6, kTurnStraight, false, nullptr},                     // 0 heroine
    {4, 1, -15, 6, kTurnStraight, false, &g_PobbinCount},                          // 1
    {5, 1, -15, 9, kTurnStraight, false, &g_TaskerCount},                          // 2
    {6, 1, -15, 6, kTurnStraight, false, &g_LindleCount},                          // 3
    {kRazzekPool, kRazzekPoolSize, -20, 9, kTurnStraight, false, &g_RazzekCount},  // 4
    {12, 1, -15, 6, kTurnStraight, false, &g_SlinkoCount},                         // 5 hurry chaser
    {13, 1, -15, 6, kTurnRightFirst, true, &g_WozzelCount},                        // 6
    {14, 1, -15, 6, kTurnLeftFirst, false, &g_HemsbyCount},                        // 7
    {15, 1, -15, 6, kTurnStraight, false, &g_BrakkoCount},                         // 8
    {16, 1, -15, 6, kTurnStraight, false, &g_FennicCount},                         // 9
    {17, 1, -15, 9, kTurnStraight, false, &g_QuimbyCount},                         // 10
    {18, 1, -15, 6, kTurnStraight, false, &g_NuffleCount},                         // 11
    {19, 1, -15, 6, kTurnStraight, false, &g_ImpostorPobbinCount},                 // 12
    {20, 1, -15, 6, kTurnStraight, false, &g_ImpostorTaskerCount},                 // 13
    {21, 1, -15, 6, kTurnRightFirst, true, &g_ImpostorWozzelCount},                // 14
    {22, 1, -15, 6, kTurnStraight, false, &g_ImpostorHemsbyCount},                 // 15
    {23, 1, -15, 6, kTurnLeftFirst, false, &g_ImpostorLindleCount},                // 16
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 17
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 18
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 19
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 20
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 21
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 22
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 23
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 24
    {kRazzekPool, kRazzekPoolSize, -20, 6, kTurnStraight, false, &g_RazzekCount},  // 25
    {0, 0, 0, 6, kTurnStraight, false, nullptr},              // 26 no actor type
    {421, 3, -20, 6, kTurnStraight, false, &g_PowerUpCount},  // 27 power-up
    {424, 1, -10, 6, kTurnStraight, false, nullptr},          // 28 treasure
    {425, 1, -20, 6, kTurnStraight, false, nullptr},          // 29 speed-up
};

// The records are constructed before anything at start-up reads them.
[[maybe_unused]] const bool kActorTableBuilt = (InitActorTable(), true);

// Null covers both a number outside the table and the empty entry 26, so callers need just one
// test.
const ActorTypeInfo* FindTypeInfo(ActorType type) {
    if (type < 0 || type >= kActorTypeCount) return nullptr;
    const ActorTypeInfo& info = kActorTypeInfo[type];
    return info.modelCount > 0 ? &info : nullptr;
}

// The lowest model of the pool that is hidden (a shown pool model belongs to a live actor), or
// -1 when every one is in use.
int FindFreeModel(const ActorTypeInfo& info) {
    for (int id = info.firstModel; id < info.firstModel + info.modelCount; ++id) {
        if (IsObjectVisible(id) == 0) return id;
    }
    return -1;
}

int FindFreeSlot() {
    // Starts at 1 because slot 0 belongs to the heroine, even while she is inactive.
    for (int slot = 1; slot < kActorSlots; ++slot) {
        if (g_Actors[slot].active == 0) return slot;
    }
    return -1;
}

// Any integer angle taken into 0..359 and down to a multiple of 90.
int SnapSpawnAngle(int angle) {
    // The remainder keeps the sign of the angle in C++, hence the correction below. For example,
    // -90 becomes 270, 450 becomes 90 and 135 is taken down to 90.
    angle %= 360;
    if (angle < 0) angle += 360;
    return angle - angle % 90;
}

// Expects a snapped angle, so the default case stands for 0. Angles grow from up through left and
// down to right.
Direction DirectionOfSpawnAngle(int angle) {
    switch (angle) {
        case 90:
            return kDirLeft;
        case 180:
            return kDirDown;
        case 270:
            return kDirRight;
        default:
            return kDirUp;
    }
}

void FillSpawnedRecord(ActorRecord& actor, const ActorTypeInfo& info, ActorType type, int model,
                       int col, int row, int angle) {
    // Replaces the whole record, because RemoveActor leaves the former occupant's timers, flags
    // and balloon fields behind.
    actor = ActorRecord();
    actor.active = 1;
    actor.objectId = model;
    actor.type = type;
    actor.animSpeed = kActorAnimSpeed;
    actor.speed = g_SpeedTable[type].normalSpeed;
    actor.sightCells = info.sightCells;
    actor.aiMode = kAiNormal;
    actor.turnPreference = info.turnPreference;
    actor.decisionCol = -1;
    actor.decisionRow = -1;
    // Clear alone would make the elapsed time equal the engine's timer value; Reset then marks the
    // present moment, so the timer counts from the spawn.
    actor.decisionTimer.Clear();
    actor.decisionTimer.Reset();
    actor.firstDecision = 1;
    actor.direction = DirectionOfSpawnAngle(angle);
    actor.hitPoints = 1;
    actor.posX = static_cast<float>(col * kCellSize);
    actor.posY = static_cast<float>(row * kCellSize);
    actor.posZ = info.posZ;
    actor.targetAngle = angle;
    actor.lastCol = col;
    actor.lastRow = row;
}

// The heroine's shadow flags go for both her models.
void DisableActorShadow(int slot, int model) {
    if (slot == 0) {
        DisableObjectShadow(kHeroineModel);
        DisableObjectShadow(kHeroinePoweredModel);
    } else {
        DisableObjectShadow(model);
    }
}

}  // namespace

void InitActorTable() {
    for (ActorRecord& actor : g_Actors)
        actor = ActorRecord();
}

bool IsItemType(ActorType type) {
    return type == kActorPowerUp || type == kActorTreasure || type == kActorSpeedUp;
}

int32_t* GetLiveCounter(ActorType type) {
    const ActorTypeInfo* info = FindTypeInfo(type);
    return info != nullptr ? info->counter : nullptr;
}

void ClearLiveCounters() {
    // The counter shared by type 4 and types 17 to 25 is zeroed once for each of them, which does
    // no harm.
    for (const ActorTypeInfo& info : kActorTypeInfo) {
        if (info.counter != nullptr) *info.counter = 0;
    }
}

// Every check that can fail comes before the first change, so a result of -1 leaves models,
// records and counters untouched.
int SpawnActor(ActorType type, int col, int row, int angle) {
    const ActorTypeInfo* info = FindTypeInfo(type);
    if (info == nullptr) return -1;
    int model = kHeroineModel;
    int slot = 0;
    // The heroine skips both searches: her model and slot are fixed, and spawning her again
    // overwrites the record in slot 0.
    if (type == kActorSylvet) {
        g_PlayerFacing = angle;
    } else {
        model = FindFreeModel(*info);
        if (model < 0) return -1;
        slot = FindFreeSlot();
        if (slot < 0) return -1;
    }
    angle = SnapSpawnAngle(angle);
    ScaleObject(model, 100, 100, 100);
    // Showing the model is what claims it: until then FindFreeModel would hand out the same number
    // again.
    ShowObject(model);

    ActorRecord& actor = g_Actors[slot];
    FillSpawnedRecord(actor, *info, type, model, col, row, angle);
    PositionObject(model, actor.posX, actor.posY, actor.posZ);
    RotateObjectZ(model, static_cast<float>(angle));

    // The fresh record already says idle, so an idle request would be dropped as a repeat and the
    // model would keep its former frames. kAnimNone makes the request act.
    actor.animState = kAnimNone;
    SetActorAnimation(slot, type == kActorSlinko ? kAnimAppear : kAnimIdle);
    SetObjectSpeedScaled(model, kActorAnimSpeed);

    // Raised only once the spawn is certain, to match the single decrement in RemoveActor.
    if (info->counter != nullptr) ++*info->counter;
    // Must follow FillSpawnedRecord, which sets kAiNormal for every type.
    if (info->startsWaiting) actor.aiMode = kAiWait;

    DisableActorShadow(slot, model);
    // Each slot has its own shadow object: slot 3 uses 435. It takes the actor's column and row
    // position but a fixed height.
    ShowObject(kShadowModelBase + slot);
    PositionObject(kShadowModelBase + slot, actor.posX, actor.posY, kShadowHeight);
    return slot;
}

void RemoveActor(int slot) {
    if (slot < 0 || slot >= kActorSlots) return;
    ActorRecord& actor = g_Actors[slot];
    // A second removal of the same slot stops here. Without this test the live counter would drop
    // twice for one actor.
    if (actor.active == 0) return;
    actor.active = 0;
    DisableObjectGhost(actor.objectId);
    // Only the powered model is hidden for the heroine: after a death in her normal form the
    // fallen heroine stays in view until she is spawned again.
    HideObject(slot == 0 ? kHeroinePoweredModel : actor.objectId);
    // A burial or other effect may have left the model scaled, and a pooled model can pass to
    // another actor.
    ScaleObject(actor.objectId, 100, 100, 100);
    // The balloon is an object of its own, so hiding the actor's model does not hide it.
    if (actor.balloonKind != kBalloonNone) HideObject(actor.balloonObject);
    DisableActorShadow(slot, actor.objectId);
    HideObject(kShadowModelBase + slot);

    // The type is still readable because removal clears only `active`. Heroine, treasure and
    // speed-up have no counter and are skipped.
    if (int32_t* counter = GetLiveCounter(actor.type)) --*counter;
    // Slot 0 is the heroine's, so 0 can never be a leader's slot and serves as "none".
    if (actor.type == kActorPobbin) g_LeaderSlot = 0;
}
