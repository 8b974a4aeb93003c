/*
 * Compares the compiled-in stage tables with a second, independent listing of the same twenty
 * stages. The listing is written in a compact notation, so small readers first turn its cells,
 * actors and hexadecimal wall rows into numbers. ParseStageTables turns the stage strings into
 * global tables, and the parameterized tests then check one stage each against its row. Further
 * tests hold the tenth stage to its exact strings and feed edited strings to the parser. Those
 * last tests overwrite the global tables and therefore parse the real stages again before they
 * end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stage/stage_tables.h"

namespace {

// The stage list as the game's designers wrote it down: actors as type(column,row) with :angle
// when the start angle is not 0, the five item cells, the limit in seconds and the hurry cell,
// and the wall map as four hexadecimal digits a row (most significant bit = column 0).
struct StageListRow {
    // Counts from zero, as the tables do; the header strings and test names show index + 1.
    int index;
    const char* heroine;
    const char* actors;
    // One character per item, in the same order as the cells in itemCells.
    const char* itemFlags;
    const char* itemCells;
    int limitSeconds;
    const char* hurryCell;
    // Holds 64 digits, row 0 first. In the first stage row 1 is 1FF8, which sets columns 3 to 12.
    const char* wallHex;
};

// The rows stand in table order, and each row's index is used directly to address the parsed
// tables, so a row moved without its index still checks the right stage.
const StageListRow kStageList[kStageCount] = {
    {0, "(6,4)", "4(9,10):90", "00010", "(8,10) (7,4) (10,10) (8,7) (11,1)", 120, "(8,7)",
     "00001FF8100817E8142815A815A8142815A815A8142817E810081FF800000000"},
    {1, "(8,2)", "4(5,8) 17(11,8)", "10010", "(8,6) (8,2) (4,9) (8,10) (3,3)", 120, "(8,6)",
     "09C817F4163416B42C9A2DDA280A2BEA2A2A2BEA280A1FFC09C847F161C30000"},
    {2, "(7,4)", "4(4,11):180 17(13,7):90 18(8,7)", "11111", "(7,4) (11,11) (13,10) (6,11) (4,8)",
     120, "(8,7)", "ABEA5C15A3FE7FFBC00A5DEBDDEE4003F77A570BD76A5063AFFE5803AFFE5555"},
    {3, "(8,6)", "4(14,11):90 18(9,3):270 19(3,14):180", "11111", "(5,14) (9,9) (9,3) (7,14) (6,9)",
     120, "(8,6)", "D7CC4826D7D22829ABABABABA8385BB5DBBD2005AEF62EC1E0DD6EC1E0BE5F55"},
    {4, "(8,6)", "4(4,12):180 17(11,3) 18(2,6):270 19(13,9):90", "11111",
     "(6,6) (4,12) (12,6) (9,3) (9,9)", 120, "(8,6)",
     "555580FA3E89BEAA0189FFAE4023DFFA5FFBC40275FF9180557D917C5F01AAAA"},
    {5, "(5,3)", "7(10,13):90", "00010", "(8,8) (7,14) (11,3) (8,8) (6,6)", 180, "(8,8)",
     "DBDB0000EFF70810EBD70A50EA570BD0E8170BD0EA570A506BD70810EFF70000"},
    {6, "(8,9)", "1(6,14):180 3(9,4) 4(9,14):180 17(6,4)", "11111",
     "(11,12) (7,9) (10,6) (5,6) (4,12)", 180, "(8,6)",
     "A5A5A7E5181873CE742E75AE700EB7ED97E9500A55AA55AA500A6DB6B42D8BD1"},
    {7, "(1,8)", "2(9,10):90 4(6,6):270 18(11,3):180 20(11,12)", "11111",
     "(11,5) (4,11) (7,8) (11,10) (3,6)", 180, "(8,6)",
     "7FFE40024FF0480A0BA87BAA8008AFAA80287EEA102857AA50084FF240007FFE"},
    {8, "(8,7)", "4(4,10) 6(8,9):180 7(13,12):90 17(13,8):90 18(8,3):270", "11111",
     "(5,10) (10,7) (8,5) (5,13) (3,5)", 180, "(8,9)",
     "0000000000F81F0421542D1420C42A1C22A21C2A1182145A1542107C0F800000"},
    {9, "(1,1)", "1(10,7):180 2(9,11):270 3(3,3):270 4(5,11):270 6(12,4) 7(14,14):180 17(14,1):90",
     "11111", "(7,11) (4,3) (12,9) (3,14) (10,1)", 180, "(7,11)",
     "7FFE8001BBDDA251AD55A845895D6841A975A8156FF58001BBBDBABD82817D7E"},
    {10, "(13,5)", "4(3,9):270 8(3,1):270 9(9,7) 19(7,7):180 20(14,9):90 21(7,11):180", "11111",
     "(5,14) (8,5) (14,11) (5,11) (3,4)", 240, "(8,9)",
     "9E362380A8EC2E80A0FE3E0282FA628A9EAA2021AEFD2201ABF62B85A0381FC1"},
    {11, "(11,6)", "4(11,11):180 8(7,9):180 10(13,4):90 19(3,2) 20(13,13):90 21(3,13):180", "11111",
     "(9,10) (5,2) (13,2) (7,13) (3,8)", 240, "(8,6)",
     "E3E01C9CE2A22B2AE8A22AEAEA0A2AEAEAAA2AEAE80A22EAEEAA20A2DF5CC0E0"},
    {12, "(7,7)", "8(9,2) 9(10,12) 11(3,9) 18(11,4) 19(5,12) 20(13,4) 21(9,8)", "11111",
     "(5,4) (13,11) (15,10) (10,8) (9,4)", 240, "(7,6)",
     "5555FFEA8235BABE8083EEEAA88BAAAAEA8B82FBBA00BBF68006FFF6AAB0555F"},
    {13, "(3,10)", "8(1,6) 9(11,4) 11(8,2) 18(5,2) 19(5,13) 20(11,10) 21(7,8)", "11111",
     "(8,12) (11,6) (1,12) (9,7) (5,6)", 240, "(7,7)",
     "001FFFFFF81BCBDFC881FABD82A1AA8DAABDAA21836FAF6F200B7BEB600F0FFF"},
    {14, "(12,4)", "8(7,0) 9(0,10) 10(7,15) 11(15,8) 19(9,10) 20(5,5) 21(15,15)", "11111",
     "(11,8) (7,4) (3,13) (0,0) (11,14)", 240, "(7,7)",
     "00016AF508F5BAF5BA0582FDEEA9AAFB2A00EEFB0A0866AA70AA06226EF60090"},
    {15, "(7,7)", "12(3,14) 16(14,1) 19(14,14) 20(5,8) 21(9,5)", "11011",
     "(3,8) (11,11) (9,3) (3,1) (7,15)", 300, "(7,8)",
     "FC7F8101BDFD8025B7BDA38D88EDBEA982ABEAA90AED680D2F71A875ABC1881F"},
    {16, "(5,2)", "13(11,12) 15(15,0) 22(3,7) 23(0,12) 24(11,4)", "11111",
     "(3,12) (13,9) (11,0) (6,15) (0,5)", 300, "(7,7)",
     "23202BEE280A2FAEE8A20A2A6BEA60005DEB5D8861AA6E2208AA7BAA7BAA0208"},
    {17, "(7,1)", "12(1,15) 14(8,8) 22(13,12) 23(13,4) 24(9,6) 25(0,0)", "11111",
     "(1,0) (15,2) (1,15) (11,10) (5,8)", 300, "(7,8)",
     "838FB82FA2A0AEAAAE0A20E07A8E6AAE7A2002EF6EA06EFA02E2BA88BABB8003"},
    {18, "(5,11)", "12(8,0) 13(11,11) 15(8,15) 22(15,13) 23(0,13)", "11111",
     "(7,4) (9,12) (3,15) (13,15) (7,13)", 300, "(8,9)",
     "5635AAAA56B5AAAA56B5AAAA56B5AAAA56B5AA2A56B5A88AFAAF00806EBE0000"},
    {19, "(8,9)", "12(3,12) 13(12,12) 14(12,3) 15(15,14) 16(14,0) 22(8,15) 23(0,8) 24(7,0) 25(0,0)",
     "11111", "(5,2) (8,2) (12,13) (15,3) (0,10)", 300, "(7,6)",
     "88112AD462460B50D81B02C0742E458811A2742E0340D81B0AD062462B548811"},
};

// Names the stage in failure messages instead of dumping the row's bytes.
void PrintTo(const StageListRow& row, std::ostream* os) {
    *os << "stage #" << row.index + 1;
}

struct ListedActor {
    int type;
    int col;
    int row;
    int angle;
};

// Reads cells until the text no longer matches, so a misspelt cell shortens the result; callers
// check the size before they use an element.
std::vector<std::pair<int, int>> ReadCells(const char* text) {
    std::vector<std::pair<int, int>> cells;
    int col = 0;
    int row = 0;
    int used = 0;
    // %n stores how many characters were read and does not count toward the result, so 2 means
    // that both numbers were found. The leading blank in the format skips the space between cells:
    // the text advances by 6 for "(8,10)" and by 6 again for " (7,4)".
    while (std::sscanf(text, " (%d,%d)%n", &col, &row, &used) == 2) {
        cells.emplace_back(col, row);
        text += used;
    }
    return cells;
}

std::vector<ListedActor> ReadActors(const char* text) {
    std::vector<ListedActor> actors;
    ListedActor actor{};
    int used = 0;
    while (std::sscanf(text, " %d(%d,%d)%n", &actor.type, &actor.col, &actor.row, &used) == 3) {
        text += used;
        // The same record is reused for each actor, so an angle left from the one before would
        // stick to an actor listed without one.
        actor.angle = 0;
        if (*text == ':')
            actor.angle = static_cast<int>(std::strtol(text + 1, const_cast<char**>(&text), 10));
        actors.push_back(actor);
    }
    return actors;
}

// Column 0 is the highest bit of its row, hence the shift by 15 - col. For 7FFE the bits of
// columns 0 and 15 are clear, so both ends are open and the fourteen cells between them are walls.
bool IsHexWall(const char* hex, int row, int col) {
    // The four digits are copied out first, because strtoul would otherwise read on through the
    // rest of the map.
    const std::string digits(hex + 4 * row, 4);
    const unsigned long bits = std::strtoul(digits.c_str(), nullptr, 16);
    return ((bits >> (15 - col)) & 1u) != 0;
}

class StageTablesTest : public ::testing::TestWithParam<StageListRow> {
  protected:
    // Runs once before the first stage's tests rather than before each one. That is enough because
    // the tests of this suite only read the tables.
    static void SetUpTestSuite() { ParseStageTables(); }
};

TEST_P(StageTablesTest, HeaderNamesTheStage) {
    const StageListRow& s = GetParam();
    EXPECT_EQ(std::string("#") + std::to_string(s.index + 1),
              g_StageTexts[s.index * kStageTextsPerStage + kStageTextHeader]);
}

TEST_P(StageTablesTest, WallMapMatchesHexMapBitForBit) {
    const StageListRow& s = GetParam();
    for (int row = 0; row < kStageMapSize; ++row) {
        for (int col = 0; col < kStageMapSize; ++col) {
            EXPECT_EQ(g_StageWallMaps[s.index][row][col], IsHexWall(s.wallHex, row, col) ? 1 : 0)
                << "row " << row << " col " << col;
        }
    }
}

TEST_P(StageTablesTest, HeroineStartsOnListedCell) {
    const StageListRow& s = GetParam();
    const auto cells = ReadCells(s.heroine);
    // Fatal, because the lines below use the first element, which a badly written row would not
    // supply.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(g_StagePlayerStart[s.index][0], cells[0].first);
    EXPECT_EQ(g_StagePlayerStart[s.index][1], cells[0].second);
    EXPECT_EQ(g_StageStartAngles[s.index][0], 0);
}

TEST_P(StageTablesTest, FlaggedTypesCellsAndAnglesMatchList) {
    const StageListRow& s = GetParam();
    const auto actors = ReadActors(s.actors);
    ASSERT_FALSE(actors.empty());
    std::set<int> listed;
    for (const ListedActor& a : actors) {
        listed.insert(a.type);
        EXPECT_EQ(g_StageTypeFlags[s.index][a.type - 1], 1) << "type " << a.type;
        EXPECT_EQ(g_StageActorCells[s.index][a.type - 1][0], a.col) << "type " << a.type;
        EXPECT_EQ(g_StageActorCells[s.index][a.type - 1][1], a.row) << "type " << a.type;
        // The angle table keeps the heroine at index 0, so a type uses its own number here, while
        // the flag and cell tables start with type 1 at index 0.
        EXPECT_EQ(g_StageStartAngles[s.index][a.type], a.angle) << "type " << a.type;
    }
    // Types missing from the list must have a clear flag and angle 0. Their cells are not
    // compared, since the strings may still hold one: the tenth stage gives type 8 the cell (1, 1)
    // although its flag is 0.
    for (int type = 1; type <= kStageActorTypes; ++type) {
        if (listed.count(type) != 0) continue;
        EXPECT_EQ(g_StageTypeFlags[s.index][type - 1], 0) << "type " << type;
        EXPECT_EQ(g_StageStartAngles[s.index][type], 0) << "type " << type;
    }
    // No stage brings the hurry chaser in at its start.
    EXPECT_EQ(g_StageTypeFlags[s.index][5 - 1], 0);
}

TEST_P(StageTablesTest, ItemFlagsAndCellsMatchList) {
    const StageListRow& s = GetParam();
    const auto cells = ReadCells(s.itemCells);
    ASSERT_EQ(cells.size(), static_cast<size_t>(kStageItemCount));
    for (int item = 0; item < kStageItemCount; ++item) {
        EXPECT_EQ(g_StageItemFlags[s.index][item], s.itemFlags[item] == '1' ? 1 : 0);
        // Cells are compared for items whose flag is 0 as well; the first stage sets one flag but
        // lists five cells.
        EXPECT_EQ(g_StageItemCells[s.index][item][0], cells[item].first) << "item " << item;
        EXPECT_EQ(g_StageItemCells[s.index][item][1], cells[item].second) << "item " << item;
    }
}

TEST_P(StageTablesTest, TimeLimitAndHurryCellMatchList) {
    const StageListRow& s = GetParam();
    // The list counts in seconds and the table in milliseconds, so 120 has to match 120000.
    EXPECT_EQ(kStageTimeLimitMs[s.index], s.limitSeconds * 1000);
    const auto cells = ReadCells(s.hurryCell);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(kHurryChaserCells[s.index][0], cells[0].first);
    EXPECT_EQ(kHurryChaserCells[s.index][1], cells[0].second);
}

// Checks the raw strings rather than the parsed tables, because the parser accepts short strings
// without complaint and a lost character would otherwise pass as a clear flag or an open cell.
TEST_P(StageTablesTest, StringsKeepTheirFormat) {
    const StageListRow& s = GetParam();
    const char* const* texts = &g_StageTexts[s.index * kStageTextsPerStage];
    EXPECT_EQ(std::strlen(texts[kStageTextTypeFlags]), 25u);
    EXPECT_EQ(std::strlen(texts[kStageTextItemFlags]), 5u);
    int commas = 0;
    for (const char* c = texts[kStageTextStartNumbers]; *c != '\0'; ++c)
        commas += *c == ',';
    // Each number is followed by a comma, the last one included: a column and a row for the
    // heroine and for 25 types make 26 * 2 = 52.
    EXPECT_EQ(commas, 52);
    commas = 0;
    for (const char* c = texts[kStageTextItemNumbers]; *c != '\0'; ++c)
        commas += *c == ',';
    // Five items with a column and a row each.
    EXPECT_EQ(commas, 10);
    for (int row = 0; row < kStageMapSize; ++row) {
        // Sixteen cells, each one digit and its comma.
        EXPECT_EQ(std::strlen(texts[kStageTextFirstWallRow + row]), 32u) << "row " << row;
    }
}

// The generated names have to be unique and may hold only letters, digits and underscores. They
// run from Stage1 to Stage20, so one stage can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(AllStages, StageTablesTest, ::testing::ValuesIn(kStageList),
                         [](const ::testing::TestParamInfo<StageListRow>& info) {
                             return "Stage" + std::to_string(info.param.index + 1);
                         });

// The tenth stage, which the game plays from start-up, exactly as written.
const char* const kTenthStage[kStageTextsPerStage] = {
    "#10",
    "1111011000000000100000000",
    ("1,1,10,7,9,11,3,3,5,11,0,0,12,4,14,14,1,1,0,0,11,6,0,0,0,0,0,0,0,0,0,0,0,0,14,1,0,0,0,0,0,0,"
     "0,0,0,0,0,0,0,0,0,0,"),
    "11111",
    "7,11,4,3,12,9,3,14,10,1,",
    "0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,",
    "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,",
    "1,0,1,1,1,0,1,1,1,1,0,1,1,1,0,1,",
    "1,0,1,0,0,0,1,0,0,1,0,1,0,0,0,1,",
    "1,0,1,0,1,1,0,1,0,1,0,1,0,1,0,1,",
    "1,0,1,0,1,0,0,0,0,1,0,0,0,1,0,1,",
    "1,0,0,0,1,0,0,1,0,1,0,1,1,1,0,1,",
    "0,1,1,0,1,0,0,0,0,1,0,0,0,0,0,1,",
    "1,0,1,0,1,0,0,1,0,1,1,1,0,1,0,1,",
    "1,0,1,0,1,0,0,0,0,0,0,1,0,1,0,1,",
    "0,1,1,0,1,1,1,1,1,1,1,1,0,1,0,1,",
    "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,",
    "1,0,1,1,1,0,1,1,1,0,1,1,1,1,0,1,",
    "1,0,1,1,1,0,1,0,1,0,1,1,1,1,0,1,",
    "1,0,0,0,0,0,1,0,1,0,0,0,0,0,0,1,",
    "0,1,1,1,1,1,0,1,0,1,1,1,1,1,1,0,",
};

TEST(TenthStageTest, StringsMatchCharacterForCharacter) {
    for (int entry = 0; entry < kStageTextsPerStage; ++entry) {
        // Stage indexes start at zero, so the tenth stage begins at 9 * kStageTextsPerStage. The
        // strings are compiled in, which is why no parsing is needed first.
        EXPECT_STREQ(g_StageTexts[9 * kStageTextsPerStage + entry], kTenthStage[entry])
            << "entry " << entry;
    }
}

TEST(TenthStageTest, WallRowZeroIsOpenOnlyAtItsEnds) {
    // Parsed here because this suite does not share the setup of the parameterized one and may run
    // alone.
    ParseStageTables();
    for (int col = 0; col < kStageMapSize; ++col) {
        EXPECT_EQ(g_StageWallMaps[9][0][col], (col == 0 || col == 15) ? 0 : 1) << col;
    }
}

TEST(StageTablesStandaloneTest, WallCellStartsAreKept) {
    ParseStageTables();
    // In both stages type 25 starts on (0, 0), which is a wall cell. The parser must keep such a
    // start as written and neither move it nor drop the actor.
    for (int stage : {17, 19}) {
        EXPECT_EQ(g_StageTypeFlags[stage][25 - 1], 1);
        EXPECT_EQ(g_StageActorCells[stage][25 - 1][0], 0);
        EXPECT_EQ(g_StageActorCells[stage][25 - 1][1], 0);
        EXPECT_EQ(g_StageWallMaps[stage][0][0], 1);
    }
}

TEST(StageTablesStandaloneTest, CompiledInTimes) {
    EXPECT_EQ(kPowerUpTimesMs[0], 30000);
    EXPECT_EQ(kPowerUpTimesMs[1], 90000);
    EXPECT_EQ(kPowerUpTimesMs[2], 150000);
}

// Builds a stage text from a changed copy of the tenth stage.
struct EditedStage {
    std::vector<std::string> strings;
    // These point into the texts held by strings, in the entry order of one stage. They stay valid
    // only while that vector is left unchanged, and a copy of the struct would still point into
    // the original.
    std::vector<const char*> pointers;
    // Each edit names an entry and its replacement text; entries without an edit keep the tenth
    // stage's text.
    explicit EditedStage(std::vector<std::pair<int, std::string>> edits) {
        for (int i = 0; i < kStageTextsPerStage; ++i)
            strings.emplace_back(kTenthStage[i]);
        for (auto& [entry, text] : edits)
            strings[entry] = text;
        // Pointers are collected only after all edits, because assigning a new text can move a
        // string's characters.
        for (auto& text : strings)
            pointers.push_back(text.c_str());
    }
};

TEST(ParseStageTextTest, MissingNumbersLeaveEntriesAsTheyWere) {
    ParseStageTables();
    const int stage = 0;
    // The markers 77, 78 and 99 lie outside the 16 by 16 grid, so none of them can be mistaken for
    // a parsed cell.
    g_StageActorCells[stage][0][0] = 77;
    g_StageActorCells[stage][0][1] = 78;
    g_StageItemCells[stage][4][1] = 99;
    // Only the heroine's cell and type 1's column; the item row stops before the last number.
    EditedStage edited(
        {{kStageTextStartNumbers, "2,3,4,"}, {kStageTextItemNumbers, "1,2,3,4,5,6,7,8,9,"}});
    // Numbers are handed out in order: 2 and 3 go to the heroine, 4 to type 1's column, and then
    // the text ends, leaving 78 in the row. Of the nine item numbers eight fill the first four
    // items, and the 9 becomes the last item's column.
    ParseStageText(stage, edited.pointers.data());
    EXPECT_EQ(g_StagePlayerStart[stage][0], 2);
    EXPECT_EQ(g_StagePlayerStart[stage][1], 3);
    EXPECT_EQ(g_StageActorCells[stage][0][0], 4);
    EXPECT_EQ(g_StageActorCells[stage][0][1], 78);
    EXPECT_EQ(g_StageItemCells[stage][4][0], 9);
    EXPECT_EQ(g_StageItemCells[stage][4][1], 99);
    // The tables are global, so the real first stage has to be put back for tests that run later.
    ParseStageTables();
}

TEST(ParseStageTextTest, OtherCharactersReadAsClearAndShortStringsAsOpen) {
    ParseStageTables();
    const int stage = 0;
    EditedStage edited({{kStageTextTypeFlags, "x1?"},
                        {kStageTextItemFlags, "2"},
                        {kStageTextFirstWallRow + 3, "1,1,x,"},
                        {kStageTextStartNumbers, ""}});
    ParseStageText(stage, edited.pointers.data());
    for (int k = 0; k < kStageActorTypes; ++k)
        EXPECT_EQ(g_StageTypeFlags[stage][k], k == 1 ? 1 : 0);
    for (int k = 0; k < kStageItemCount; ++k)
        EXPECT_EQ(g_StageItemFlags[stage][k], 0);
    for (int col = 0; col < kStageMapSize; ++col) {
        // The row "1,1,x," gives walls in columns 0 and 1; the x in column 2 and the thirteen
        // columns with no text are open.
        EXPECT_EQ(g_StageWallMaps[stage][3][col], col < 2 ? 1 : 0) << col;
    }
    ParseStageTables();
}

}  // namespace
