// The built-in stages: their texts, the tables parsed from them at start-up and the stage tables
// that are compiled in as numbers.
#pragma once

#include <cstdint>

inline constexpr int kStageCount = 20;
// Strings per stage in g_StageTexts: header, type flags, start numbers, item flags, item numbers
// and the 16 wall rows.
inline constexpr int kStageTextsPerStage = 21;
inline constexpr int kStageTextCount = kStageCount * kStageTextsPerStage;
// Actor types 1 to 25 can be listed by a stage (the heroine, type 0, always is).
inline constexpr int kStageActorTypes = 25;
inline constexpr int kStageItemCount = 5;
inline constexpr int kStageMapSize = 16;

// The items of a stage: three timed power-ups, the treasure and the speed-up.
enum StageItemIndex : int32_t {
    kItemPowerUp1 = 0,
    kItemPowerUp2 = 1,
    kItemPowerUp3 = 2,
    kItemTreasure = 3,
    kItemSpeedUp = 4,
};

// Entries of one stage's strings, in order.
enum StageTextEntry : int32_t {
    kStageTextHeader = 0,
    kStageTextTypeFlags = 1,
    kStageTextStartNumbers = 2,
    kStageTextItemFlags = 3,
    kStageTextItemNumbers = 4,
    kStageTextFirstWallRow = 5,
};

// Stage s owns entries 21*s to 21*s+20.
extern const char* const g_StageTexts[kStageTextCount];

// Filled once by ParseStageTables; zero until then.
extern uint8_t g_StageTypeFlags[kStageCount][kStageActorTypes];             // [stage][type-1]
extern int32_t g_StagePlayerStart[kStageCount][2];                          // (column, row)
extern int32_t g_StageActorCells[kStageCount][kStageActorTypes][2];         // [stage][type-1]
extern uint8_t g_StageItemFlags[kStageCount][kStageItemCount];              // [stage][item]
extern int32_t g_StageItemCells[kStageCount][kStageItemCount][2];           // [stage][item]
extern uint8_t g_StageWallMaps[kStageCount][kStageMapSize][kStageMapSize];  // [stage][row][col]

// Compiled in. [stage][actor type 0 to 25]: the start angle that stage start passes to SpawnActor.
extern const int32_t g_StageStartAngles[kStageCount][26];
extern const int32_t kStageTimeLimitMs[kStageCount];
// (column, row) where the hurry chaser enters once the time limit is reached.
extern const int32_t kHurryChaserCells[kStageCount][2];
// Stage times at which timed power-ups 0, 1 and 2 are placed.
extern const int32_t kPowerUpTimesMs[3];

// Called once by RunGame at start-up: fills the parsed tables from g_StageTexts.
void ParseStageTables();

// Parses the 21 strings of one stage into the parsed tables' entries of `stage`. Numbers missing
// from the end of a number string leave their entries as they were; a missing or short string
// reads as open cells and clear flags.
void ParseStageText(int stage, const char* const texts[kStageTextsPerStage]);
