// The actor table: the heroine in slot 0, enemies and items in slots 1 to 24, with the per-type
// constants that spawning applies and the live counters that spawning and removal keep.
#pragma once

#include <cstdint>

#include "shell/stopwatch.h"
#include "stage/actor_anim.h"
#include "stage/enemy_modes.h"
#include "stage/maze.h"

enum ActorType : int32_t {
    kActorSylvet = 0,  // the heroine
    kActorPobbin = 1,
    kActorTasker = 2,
    kActorLindle = 3,
    kActorRazzek = 4,
    kActorSlinko = 5,  // the hurry chaser
    kActorWozzel = 6,
    kActorHemsby = 7,
    kActorBrakko = 8,
    kActorFennic = 9,
    kActorQuimby = 10,
    kActorNuffle = 11,
    kActorImpostorPobbin = 12,
    kActorImpostorTasker = 13,
    kActorImpostorWozzel = 14,
    kActorImpostorHemsby = 15,
    kActorImpostorLindle = 16,
    kActorRazzek2 = 17,
    kActorRazzek3 = 18,
    kActorRazzek4 = 19,
    kActorRazzek5 = 20,
    kActorRazzek6 = 21,
    kActorRazzek7 = 22,
    kActorRazzek8 = 23,
    kActorRazzek9 = 24,
    kActorRazzek10 = 25,
    // 26 is no actor type.
    kActorPowerUp = 27,
    kActorTreasure = 28,
    kActorSpeedUp = 29,
};

inline constexpr int kActorSlots = 25;
inline constexpr int kActorTypeCount = 30;

// The heroine's two models: her normal form and her powered form.
inline constexpr int kHeroineModel = 2;
inline constexpr int kHeroinePoweredModel = 3;
// The blob shadow of the actor in slot s is object kShadowModelBase + s.
inline constexpr int kShadowModelBase = 432;
inline constexpr float kShadowHeight = -10.1f;
// Balloon models: kAlertBalloonBase + type and kFleeBalloonBase + type.
inline constexpr int kAlertBalloonBase = 368;
inline constexpr int kFleeBalloonBase = 393;
// Animation speed of every actor, in percent before frame-rate scaling.
inline constexpr int kActorAnimSpeed = 40;

struct ActorRecord {
    uint8_t active;
    float posX;
    float posY;
    float posZ;
    ActorType type;
    int32_t objectId;
    Direction direction;
    Direction prevDirection;
    ActorAnim animState;
    uint8_t powered;
    int32_t targetAngle;
    float speed;
    int32_t hitPoints;
    int32_t animSpeed;
    uint8_t trapped;
    int32_t speedUpStamp;
    int32_t buryScale;
    int32_t turnAlternate;
    TurnPreference turnPreference;
    BalloonKind balloonKind;
    uint8_t justTurned;
    int32_t balloonObject;
    int32_t balloonPhase;
    int32_t sightCells;
    Stopwatch speedUpTimer;
    uint8_t speedUpActive;
    EnemyAiMode aiMode;
    Stopwatch aiModeTimer;
    int32_t lastCol;
    int32_t lastRow;
    ActorType lastHitByType;
    int32_t decisionCol;
    int32_t decisionRow;
    Stopwatch decisionTimer;
    uint8_t firstDecision;

    // Every field zero, the stopwatches cleared.
    ActorRecord();
};

extern ActorRecord g_Actors[kActorSlots];

// Live counters, one per enemy type (types 17 to 25 share type 4's) and one for the power-up.
extern int32_t g_PobbinCount;
extern int32_t g_TaskerCount;
extern int32_t g_LindleCount;
extern int32_t g_RazzekCount;
extern int32_t g_SlinkoCount;
extern int32_t g_WozzelCount;
extern int32_t g_HemsbyCount;
extern int32_t g_BrakkoCount;
extern int32_t g_FennicCount;
extern int32_t g_QuimbyCount;
extern int32_t g_NuffleCount;
extern int32_t g_ImpostorPobbinCount;
extern int32_t g_ImpostorTaskerCount;
extern int32_t g_ImpostorWozzelCount;
extern int32_t g_ImpostorHemsbyCount;
extern int32_t g_ImpostorLindleCount;
extern int32_t g_PowerUpCount;

// Slot of the type-1 actor, 0 when none; removing that actor clears it.
extern int32_t g_LeaderSlot;

// Start-up initialiser (it runs before the program's entry point): constructs the 25 records.
void InitActorTable();

// Puts an actor of `type` on cell (col, row) facing `angle` (any integer, taken down to 0, 90,
// 180 or 270) and returns its slot, or -1 when the type's model pool or slots 1 to 24 are used
// up. The heroine always takes slot 0 and model 2.
int SpawnActor(ActorType type, int col, int row, int angle);
// Takes the actor out of its slot; a free slot is left alone. The record keeps its other fields.
void RemoveActor(int slot);
// True for the power-up, the treasure and the speed-up: the one test that tells items from
// enemies.
bool IsItemType(ActorType type);

// Sets every live counter to 0 (stage start does, before it spawns the stage's actors).
void ClearLiveCounters();

// The live counter that `type` keeps, or nullptr for the heroine, the treasure, the speed-up and
// numbers that are no actor type.
int32_t* GetLiveCounter(ActorType type);
