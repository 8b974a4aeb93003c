/*
 * Feeds LoadSaveData with data.dat files made by hand and reads the progress globals and
 * g_SaveRecord afterwards. A file is four 32-bit words, 16 bytes in all: treasure count, continue
 * stage, mask of treasures taken and mask of unlocked stages.
 */
#include "shell/save_data.h"

#include "shell_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

// Gives the stored form of the words: each is XORed with kSaveXorKey and written low byte first,
// whatever the byte order of the machine.
std::vector<uint8_t> EncodedWords(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) {
        const uint32_t stored = word ^ kSaveXorKey;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(stored >> (8 * i)));
    }
    return bytes;
}

class SaveDataTest : public ShellTest {
  protected:
    ScopedWorkFolder folder_;
};

TEST_F(SaveDataTest, AValidFileSetsTheProgress) {
    // Bit 25 lies beyond the 20 stages and does not make the load fail.
    testing_support::WriteBytes("data.dat",
                                EncodedWords({3, 12, (1u << 19) | (1u << 2) | (1u << 25), 0x7F}));
    EXPECT_TRUE(LoadSaveData());
    EXPECT_EQ(g_TreasureCount, 3);
    EXPECT_EQ(g_ContinueStage, 12);
    EXPECT_EQ(g_TreasureTaken[19], 1) << "bit 19 is stage index 19's treasure";
    EXPECT_EQ(g_TreasureTaken[2], 1);
    EXPECT_EQ(g_TreasureTaken[3], 0);
    EXPECT_EQ(g_SaveRecord.unlockedStageMask, 0x7Fu) << "the live mask is decoded in place";
    EXPECT_EQ(g_SaveRecord.treasureCount, 3u ^ kSaveXorKey)
        << "the other words keep their stored form";
}

TEST_F(SaveDataTest, AFileOfAnotherSizeOrNoFileChangesNothing) {
    EXPECT_FALSE(LoadSaveData());
    // Sizes on both sides of the right 16; resize cuts the valid bytes short or pads them with
    // 0xAB.
    for (size_t size : {0u, 15u, 17u, 32u}) {
        auto bytes = EncodedWords({4, 5, 6, 7});
        bytes.resize(size, 0xAB);
        testing_support::WriteBytes("data.dat", bytes);
        EXPECT_FALSE(LoadSaveData()) << size;
        EXPECT_EQ(g_TreasureCount, 0);
        EXPECT_EQ(g_ContinueStage, 0);
        EXPECT_EQ(g_SaveRecord.unlockedStageMask, 0u);
    }
}

TEST_F(SaveDataTest, ATreasureCountOutOfRangeStaysDecodedButFails) {
    // The globals are set before the range check refuses 25, so a caller that gets false may still
    // find them changed.
    testing_support::WriteBytes("data.dat", EncodedWords({25, 1, 0, 0}));
    EXPECT_FALSE(LoadSaveData());
    EXPECT_EQ(g_TreasureCount, 25);
    EXPECT_EQ(g_ContinueStage, 1);
}

TEST_F(SaveDataTest, AnyContentIsReadWithoutWritingTheFile) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const auto bytes = testing_support::RandomBytes(16, seed);
        testing_support::WriteBytes("data.dat", bytes);
        // The result is ignored because random words may or may not pass the checks; the file has
        // to stay the same either way.
        LoadSaveData();
        WriteSaveData();
        EXPECT_EQ(testing_support::ReadBytes("data.dat"), bytes);
    }
}

TEST(StageUnlockBitTest, EveryStageHasItsOwnBit) {
    for (int stage = 0; stage < 20; ++stage)
        EXPECT_EQ(GetStageUnlockBit(stage), 1u << stage);
}

}  // namespace
