/*
 * Loads the player's stored progress and holds it in globals that other code reads directly.
 * LoadSaveData takes four little-endian words from the file, keeps them in g_SaveRecord and
 * unpacks them into a count, a continue stage and one flag per treasure. WriteSaveData is empty,
 * so later changes to those globals end with the run.
 */
#include "shell/save_data.h"

#include "engine/files.h"

SaveRecord g_SaveRecord = {};
int32_t g_TreasureCount = 0;
int32_t g_ContinueStage = 0;
uint8_t g_TreasureTaken[kTreasureFlags] = {};
int32_t g_StageIndex = 0;

namespace {
// Builds the word byte by byte, so the result depends on neither the host's byte order nor the
// alignment of p. Bytes E1 96 3C 5A give 0x5A3C96E1, which the XOR key turns into 0.
uint32_t FromLittleEndian(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

const uint32_t g_StageUnlockBits[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,  1u << 9,  1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15,
    1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23,
    1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

bool LoadSaveData() {
    const auto file = engine::ReadFileBytes("data.dat", engine::kSaveFileBytes);
    // A missing or wrongly sized file leaves every global as it was.
    if (!file || file->size() != engine::kSaveFileBytes) return false;
    const unsigned char* bytes = file->data();
    // The record keeps its stored form; only the unlocked-stage mask is decoded in place.
    g_SaveRecord = SaveRecord{FromLittleEndian(bytes), FromLittleEndian(bytes + 4),
                              FromLittleEndian(bytes + 8), FromLittleEndian(bytes + 12)};
    g_TreasureCount = static_cast<int32_t>(g_SaveRecord.treasureCount ^ kSaveXorKey);
    g_ContinueStage = static_cast<int32_t>(g_SaveRecord.continueStage ^ kSaveXorKey);
    g_SaveRecord.unlockedStageMask ^= kSaveXorKey;
    const uint32_t treasureBits = g_SaveRecord.treasureBits ^ kSaveXorKey;
    // Bit i becomes flag i: a decoded value of 5 sets flags 0 and 2. Bits 20 and up are dropped.
    for (int i = 0; i < kTreasureFlags; ++i)
        g_TreasureTaken[i] = (treasureBits >> i) & 1u;
    // The globals are already overwritten here, even when the count is out of range.
    return g_TreasureCount >= 0 && g_TreasureCount <= 20;
}

void WriteSaveData() {}

uint32_t GetStageUnlockBit(int stage) {
    // Callers pass 0 to 19; anything else has no bit rather than reading past the table.
    return stage >= 0 && stage < 32 ? g_StageUnlockBits[stage] : 0u;
}
