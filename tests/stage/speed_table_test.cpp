/*
 * Checks how a text file of speeds is laid over the built-in defaults in the global speed table.
 * Each test writes its own contents to a temporary file, loads it and compares entries; whatever
 * the file does not supply has to keep its default. The table is shared by the whole program, so
 * it is put back to the defaults before and after each test. The later tests feed broken or random
 * contents and ask only that the table stays finite and that entries beyond the file's reach stay
 * zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "stage/speed_table.h"

namespace {

class SpeedTableTest : public ::testing::Test {
  protected:
    void SetUp() override { InitSpeedTableDefaults(); }
    void TearDown() override {
        // A test that never wrote its file ends up here too; the failed removal is ignored.
        std::remove(path_.c_str());
        InitSpeedTableDefaults();
    }

    void Load(const std::string& contents) {
        // Binary mode keeps line ends and zero bytes exactly as the test wrote them on every
        // platform.
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        // A fatal assertion leaves only this helper, so after a failed open the calling test still
        // runs its own checks.
        ASSERT_NE(file, nullptr);
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
        LoadSpeedTableFromFile(path_.c_str());
    }

    static void ExpectEntry(int type, float normal, float fast, float flee) {
        EXPECT_FLOAT_EQ(g_SpeedTable[type].normalSpeed, normal) << "type " << type;
        EXPECT_FLOAT_EQ(g_SpeedTable[type].fastSpeed, fast) << "type " << type;
        EXPECT_FLOAT_EQ(g_SpeedTable[type].fleeSpeed, flee) << "type " << type;
    }

    static void ExpectValidTable() {
        for (int type = 0; type < kSpeedTableSize; ++type) {
            EXPECT_TRUE(std::isfinite(g_SpeedTable[type].normalSpeed)) << type;
            EXPECT_TRUE(std::isfinite(g_SpeedTable[type].fastSpeed)) << type;
            EXPECT_TRUE(std::isfinite(g_SpeedTable[type].fleeSpeed)) << type;
        }
        for (int type = kSpeedFileEntries; type < kSpeedTableSize; ++type)
            ExpectEntry(type, 0, 0, 0);
    }

    // The test's name is part of the path, so tests run at the same time in separate processes do
    // not overwrite each other's file.
    std::string path_ = ::testing::TempDir() + "speed_table_test_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
};

TEST_F(SpeedTableTest, MissingFileKeepsDefaults) {
    LoadSpeedTableFromFile("no such directory/speed.txt");
    ExpectEntry(0, 1.0f, 2.0f, 1.0f);
    ExpectEntry(7, 0.8f, 1.0f, 2.0f);
    ExpectEntry(4, 0.3f, 0.35f, 1.0f);
    ExpectEntry(25, 0.5f, 0.55f, 1.0f);
    for (int type = 26; type < kSpeedTableSize; ++type)
        ExpectEntry(type, 0, 0, 0);
}

TEST_F(SpeedTableTest, CommentAndBlankLinesAreSkipped) {
    Load("// speeds per type\n\n2 3 4\n");
    ExpectEntry(0, 2, 3, 4);
    ExpectEntry(1, 0.4f, 0.6f, 1.0f);
    ExpectEntry(29, 0, 0, 0);
}

TEST_F(SpeedTableTest, PartialLineFillsWhatParses) {
    // Reading a line stops at the first word that is no number: the third line sets only 0.5, and
    // its 9 is never reached. Fields not reached keep their defaults, such as 0.6 and 1.0 in entry
    // 1.
    Load("1 2 1\n0.7\n0.5 abc 9\nabc\n5 5 5\n");
    ExpectEntry(1, 0.7f, 0.6f, 1.0f);
    ExpectEntry(2, 0.5f, 0.7f, 1.1f);
    // A line of text parses nothing but still uses up its entry.
    ExpectEntry(3, 0.4f, 0.6f, 1.0f);
    ExpectEntry(4, 5, 5, 5);
}

TEST_F(SpeedTableTest, OnlyTwentySixDataLinesAreRead) {
    std::string contents;
    for (int line = 0; line < 27; ++line)
        contents += std::to_string(line + 1) + " 1 1\n";
    Load(contents);
    for (int type = 0; type < kSpeedFileEntries; ++type)
        ExpectEntry(type, type + 1.0f, 1, 1);
    // The 27th line must not spill into entry 26, which has no line in the file.
    ExpectEntry(26, 0, 0, 0);
}

TEST_F(SpeedTableTest, LastLineWithOrWithoutNewlineGivesSameTable) {
    Load("3 4 5\n6 7 8\n");
    SpeedTableEntry withNewline[kSpeedTableSize];
    std::copy(std::begin(g_SpeedTable), std::end(g_SpeedTable), withNewline);
    InitSpeedTableDefaults();
    Load("3 4 5\n6 7 8");
    for (int type = 0; type < kSpeedTableSize; ++type) {
        EXPECT_EQ(g_SpeedTable[type].normalSpeed, withNewline[type].normalSpeed) << type;
        EXPECT_EQ(g_SpeedTable[type].fastSpeed, withNewline[type].fastSpeed) << type;
        EXPECT_EQ(g_SpeedTable[type].fleeSpeed, withNewline[type].fleeSpeed) << type;
    }
    ExpectEntry(1, 6, 7, 8);
}

TEST_F(SpeedTableTest, WindowsLineEndsReadLikeTextMode) {
    Load("// comment\r\n\r\n2 3 4\r\n5 6 7\r\n");
    ExpectEntry(0, 2, 3, 4);
    ExpectEntry(1, 5, 6, 7);
    // Entry 2 still has its defaults, which shows that the line holding only a carriage return was
    // skipped as blank and used up no entry.
    ExpectEntry(2, 0.5f, 0.7f, 1.1f);
}

TEST_F(SpeedTableTest, OverlongLineIsReadInPiecesThatEachTakeAnEntry) {
    // 1023 characters fill one read; the rest of the line is a line of its own.
    std::string line = "9 9 9";
    line.resize(1023, ' ');
    Load(line + "8 8 8\n7 7 7\n");
    ExpectEntry(0, 9, 9, 9);
    ExpectEntry(1, 8, 8, 8);
    ExpectEntry(2, 7, 7, 7);
}

TEST_F(SpeedTableTest, NonFiniteNumbersAreNotTaken) {
    // Unlike a word, a number that is not finite costs only its own field: 1e999 is too large and
    // leaves 0.4 in place, yet the 2 and 3 after it are taken.
    Load("nan inf -inf\n1e999 2 3\n");
    ExpectEntry(0, 1.0f, 2.0f, 1.0f);
    ExpectEntry(1, 0.4f, 2, 3);
}

TEST_F(SpeedTableTest, HostileFilesLeaveAValidTable) {
    // The fixed seed gives the same files on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<std::string> files = {std::string(5000, '7'), std::string(5000, 'x'),
                                      std::string(4096, '\0'), std::string(3000, '\n'),
                                      std::string(2000, '/')};
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 6000, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xff);
        files.push_back(bytes);
        // Mostly printable noise of digits, signs, dots, spaces and line ends.
        const char alphabet[] = "0123456789.-+eE nNaAiIfF/\n\r\t";
        for (char& c : bytes)
            c = alphabet[random() % (sizeof alphabet - 1)];
        files.push_back(bytes);
    }
    for (const std::string& contents : files) {
        // Without the reset, a bad value left by one file would be blamed on the next.
        InitSpeedTableDefaults();
        Load(contents);
        ExpectValidTable();
        if (HasFailure()) break;
    }
}

TEST_F(SpeedTableTest, BinaryZerosKeepDefaults) {
    Load(std::string(4096, '\0'));
    ExpectEntry(0, 1.0f, 2.0f, 1.0f);
    ExpectEntry(25, 0.5f, 0.55f, 1.0f);
}

}  // namespace
