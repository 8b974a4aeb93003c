// The progress that outlives a run ("data.dat", read once, never written) and the progress
// globals the scenes share.
#pragma once

#include <cstdint>

// Every word of "data.dat" is stored XORed with this constant.
inline constexpr uint32_t kSaveXorKey = 0x5A3C96E1u;
inline constexpr int kTreasureFlags = 20;

struct SaveRecord {
    uint32_t treasureCount;
    uint32_t continueStage;
    uint32_t treasureBits;
    uint32_t unlockedStageMask;  // live and un-XORed once the file has been read
};

extern SaveRecord g_SaveRecord;
extern int32_t g_TreasureCount;
extern int32_t g_ContinueStage;
extern uint8_t g_TreasureTaken[kTreasureFlags];
extern int32_t g_StageIndex;
extern const uint32_t g_StageUnlockBits[32];

// Reads "data.dat"; true when it was read and the treasure count lies within 0 to 20.
bool LoadSaveData();
// Progress is kept for the run only: this does nothing.
void WriteSaveData();
// The word with bit `stage` set, for stage 0 to 19.
uint32_t GetStageUnlockBit(int stage);
