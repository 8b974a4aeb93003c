/*
 * Checks the maze rules: when an actor may move on, which cell a position belongs to, where
 * digging is allowed, and the angle and distance helpers behind them. Most tests write walls and
 * holes straight into the global grid, place actors by hand and then ask one question of the maze
 * code. The fixture clears the grid and the actor table before each of its tests, so a test sets
 * up only what it needs. The plain tests at the cell, direction and angle rules touch neither
 * table.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/random.h"
#include "stage/maze.h"
#include "stage_fixture.h"

namespace {

class MazeTest : public StageFixture {};

struct MoveCase {
    const char* name;
    float x;
    float y;
    Direction direction;
    bool expected;
};

TEST_F(MazeTest, EnemyStopsOnCentreInFrontOfWallAndAtEdges) {
    // The grid is indexed row first, while the maze functions and the cell comments here give the
    // column first. Cells are 20 units apart with centres on multiples of 20, so cell (6, 5) has
    // its centre at (120, 100).
    g_Maze[5][6].wall = 1;  // cell (6, 5)
    // Walls and edges stop an actor only on a cell centre, judged after rounding to whole units:
    // 299.6 counts as 300 and stops, while 299.4 counts as 299 and may still go on.
    const MoveCase cases[] = {
        {"at centre facing wall", 100, 100, kDirRight, false},
        {"before centre facing wall", 99.4f, 100, kDirRight, true},
        {"at centre away from wall", 100, 100, kDirLeft, true},
        {"right edge rounds to 300", 299.6f, 40, kDirRight, false},
        {"just inside right edge", 299.4f, 40, kDirRight, true},
        {"bottom edge rounds to 0", 40, 0.3f, kDirDown, false},
        {"left edge", 0, 40, kDirLeft, false},
        {"top edge", 40, 300, kDirUp, false},
        {"top edge moving down", 40, 300, kDirDown, true},
        {"no direction value tests nothing", 299.9f, 0, static_cast<Direction>(7), true},
    };
    for (const MoveCase& c : cases) {
        ActorRecord& enemy = PlaceActor(1, kActorPobbin, c.x, c.y);
        EXPECT_EQ(CanActorMove(1, c.direction), c.expected) << c.name;
        enemy.direction = c.direction;
        // kDirNone stands for the direction stored in the actor's record, so it has to give the
        // same answer as passing that direction outright.
        EXPECT_EQ(CanActorMove(1, kDirNone), c.expected) << c.name << " (current direction)";
    }
}

TEST_F(MazeTest, WallAboveAndBelowStopAtCentre) {
    g_Maze[6][5].wall = 1;  // above (5, 5)
    g_Maze[4][5].wall = 1;  // below
    PlaceActor(1, kActorPobbin, 100, 100);
    EXPECT_FALSE(CanActorMove(1, kDirUp));
    EXPECT_FALSE(CanActorMove(1, kDirDown));
    // 100.6 rounds to 101, which is past the centre, so the wall below does not hold the actor yet
    // and it can walk back to the centre.
    PlaceActor(1, kActorPobbin, 100, 100.6f);
    EXPECT_TRUE(CanActorMove(1, kDirDown));
}

TEST_F(MazeTest, HeroineOnCentreStopsAtHoleInFrontOfHerModel) {
    g_Maze[6][5].hasHole = 1;  // cell (5, 6), ahead of heading 0 from (5, 5)
    PlaceActor(0, kActorSylvet, 100, 100);
    RotateObjectZ(kHeroineModel, 0);
    EXPECT_FALSE(CanActorMove(0, kDirUp));
    // The hole ahead of her model blocks any way while she stands on the centre.
    EXPECT_FALSE(CanActorMove(0, kDirRight));
    // One unit off the centre the hole is no longer tested, so she can go on even though her model
    // still faces it.
    PlaceActor(0, kActorSylvet, 100, 101);
    EXPECT_TRUE(CanActorMove(0, kDirUp));
    // Facing away from it.
    PlaceActor(0, kActorSylvet, 100, 100);
    RotateObjectZ(kHeroineModel, 180);
    EXPECT_TRUE(CanActorMove(0, kDirUp));
    // An enemy is not held by holes.
    PlaceActor(1, kActorPobbin, 100, 100);
    EXPECT_TRUE(CanActorMove(1, kDirUp));
}

TEST_F(MazeTest, HeroineHoleTestFollowsEveryHeading) {
    const struct {
        float heading;
        int col;
        int row;
    } cases[] = {{0, 5, 6}, {180, 5, 4}, {90, 4, 5}, {270, 6, 5}};
    for (const auto& c : cases) {
        // Clearing the grid leaves one hole per round, so a stop can come only from the cell that
        // the current heading looks at.
        std::memset(g_Maze, 0, sizeof g_Maze);
        g_Maze[c.row][c.col].hasHole = 1;
        PlaceActor(0, kActorSylvet, 100, 100);
        RotateObjectZ(kHeroineModel, c.heading);
        EXPECT_FALSE(CanActorMove(0, kDirUp)) << c.heading;
        // A heading between the four looks at her own cell.
        RotateObjectZ(kHeroineModel, c.heading + 45);
        EXPECT_TRUE(CanActorMove(0, kDirUp)) << c.heading + 45;
    }
}

// At (300, 300) heading 0 looks at row 16, and at (0, 0) heading 180 looks at row -1. Cells
// outside the grid count as having no hole. The moves tested lead along the edge, because a move
// across it would be refused for another reason.
TEST_F(MazeTest, HeroineAtMazeCornerLooksOutsideSafely) {
    PlaceActor(0, kActorSylvet, 300, 300);
    RotateObjectZ(kHeroineModel, 0);
    EXPECT_TRUE(CanActorMove(0, kDirLeft));
    PlaceActor(0, kActorSylvet, 0, 0);
    RotateObjectZ(kHeroineModel, 180);
    EXPECT_TRUE(CanActorMove(0, kDirRight));
}

TEST_F(MazeTest, EnemyCountsForItsLowerCell) {
    ActorRecord& enemy = PlaceActor(3, kActorTasker, 119.9f, 100);
    EXPECT_TRUE(IsEnemyInCell(5, 5));
    EXPECT_FALSE(IsEnemyInCell(6, 5));
    enemy.posX = 120;
    EXPECT_FALSE(IsEnemyInCell(5, 5));
    EXPECT_TRUE(IsEnemyInCell(6, 5));
}

TEST_F(MazeTest, OnlyLiveEnemiesOfSlotsOneUpCount) {
    PlaceActor(0, kActorSylvet, 40, 40);
    EXPECT_FALSE(IsEnemyInCell(2, 2));
    PlaceActor(2, kActorTreasure, 40, 40);
    EXPECT_FALSE(IsEnemyInCell(2, 2));
    ActorRecord& chaser = PlaceActor(4, kActorSlinko, 40, 40);
    // A trapped enemy still occupies its cell; only clearing the active flag takes it out of the
    // count.
    chaser.trapped = 1;
    EXPECT_TRUE(IsEnemyInCell(2, 2));
    chaser.active = 0;
    EXPECT_FALSE(IsEnemyInCell(2, 2));
}

TEST_F(MazeTest, DiggingNeedsOpenCellWithoutEnemyUnlessHoled) {
    PlaceActor(1, kActorPobbin, 60, 80);  // cell (3, 4)
    EXPECT_FALSE(CanDigAtCell(3, 4));
    // A hole in the cell lifts the objection to the enemy standing there, so the same cell can be
    // dug again. A wall has no such exception in the cases below.
    g_Maze[4][3].hasHole = 1;
    EXPECT_TRUE(CanDigAtCell(3, 4));
    EXPECT_TRUE(CanDigAtCell(3, 5));
    g_Maze[5][3].wall = 1;
    EXPECT_FALSE(CanDigAtCell(3, 5));
    EXPECT_FALSE(CanDigAtCell(-1, 0));
    EXPECT_FALSE(CanDigAtCell(0, 16));
}

TEST_F(MazeTest, OpenNeighboursIgnoreHolesAndOutside) {
    EXPECT_EQ(CountOpenNeighbours(0, 0), 2);
    EXPECT_EQ(CountOpenNeighbours(15, 15), 2);
    EXPECT_EQ(CountOpenNeighbours(0, 7), 3);
    EXPECT_EQ(CountOpenNeighbours(7, 7), 4);
    g_Maze[7][8].wall = 1;
    // Only the wall takes a neighbour away, so of four neighbours three remain although one of
    // those has a hole.
    g_Maze[8][7].hasHole = 1;
    EXPECT_EQ(CountOpenNeighbours(7, 7), 3);
    g_Maze[1][0].wall = 1;
    EXPECT_EQ(CountOpenNeighbours(0, 0), 1);
}

TEST_F(MazeTest, GridBounds) {
    EXPECT_TRUE(IsInGrid(0, 0));
    EXPECT_TRUE(IsInGrid(15, 15));
    EXPECT_FALSE(IsInGrid(16, 0));
    EXPECT_FALSE(IsInGrid(0, -1));
}

// The three rules change from cell 5 to cell 6 at different places: the nearest cell at 110, the
// lower cell at 120, and the rounded rule already at 109.6, which becomes 110 before the cell is
// chosen. Swapping one for another shifts where an actor is taken to be.
TEST(MazeCellRulesTest, ThreeWaysToACell) {
    EXPECT_EQ(GetNearestCell(109.9f), 5);
    EXPECT_EQ(GetNearestCell(110.0f), 6);
    // Half a unit below a boundary the rounded rule already gives the next cell.
    EXPECT_EQ(GetNearestCell(109.6f), 5);
    EXPECT_EQ(GetNearestCellOfRounded(109.6f), 6);
    EXPECT_EQ(GetNearestCellOfRounded(109.4f), 5);
    EXPECT_EQ(GetLowerCell(119.9f), 5);
    EXPECT_EQ(GetLowerCell(120.0f), 6);
}

TEST_F(MazeTest, AngleToPointUsesHeadings) {
    const struct {
        float x;
        float y;
        float angle;
    } cases[] = {{0, 20, 0}, {20, 0, 270}, {-20, 0, 90}, {0, -20, 180}, {0, 0, 0}, {20, 20, 315}};
    for (const auto& c : cases) {
        EXPECT_NEAR(GetAngleToPoint(0, 0, c.x, c.y), c.angle, 1e-3) << c.x << "," << c.y;
    }
}

// Each direction covers 90 degrees from its own heading upward, so 89 is still up and 90 is left.
// Values outside 0 to 359 are not folded but give up: 450 does not become 90, nor -90 become 270.
TEST(MazeDirectionTest, AngleToDirection) {
    const struct {
        int angle;
        Direction direction;
    } cases[] = {{0, kDirUp},      {45, kDirUp},    {89, kDirUp},    {90, kDirLeft},
                 {135, kDirLeft},  {180, kDirDown}, {269, kDirDown}, {270, kDirRight},
                 {359, kDirRight}, {360, kDirUp},   {-45, kDirUp},   {-90, kDirUp},
                 {450, kDirUp}};
    for (const auto& c : cases)
        EXPECT_EQ(ConvertAngleToDirection(c.angle), c.direction) << c.angle;
}

TEST(MazeDirectionTest, DirectionToAngleAndOpposite) {
    EXPECT_EQ(ConvertDirectionToAngle(kDirUp), 0);
    EXPECT_EQ(ConvertDirectionToAngle(kDirDown), 180);
    EXPECT_EQ(ConvertDirectionToAngle(kDirLeft), 90);
    EXPECT_EQ(ConvertDirectionToAngle(kDirRight), 270);
    EXPECT_EQ(ConvertDirectionToAngle(kDirNone), 0);
    EXPECT_EQ(ConvertDirectionToAngle(9), 0);
    // Indexed by direction value. The pairs are 1 with 2, 3 with 4, 5 with 8 and 6 with 7, and 0
    // maps to itself.
    const int opposite[9] = {0, 2, 1, 4, 3, 8, 7, 6, 5};
    for (int d = 0; d <= 8; ++d)
        EXPECT_EQ(GetOppositeDirection(d), opposite[d]) << d;
    EXPECT_EQ(GetOppositeDirection(9), kDirNone);
    EXPECT_EQ(GetOppositeDirection(-1), kDirNone);
}

// A difference above 180 is replaced by 360 minus it: 350 and 10 are 340 apart, which folds to 20,
// and the order of the two angles does not matter.
TEST(MazeAngleTest, AngleDifferenceFolds) {
    EXPECT_EQ(GetAngleDifference(350, 10), 20);
    EXPECT_EQ(GetAngleDifference(10, 350), 20);
    EXPECT_EQ(GetAngleDifference(90, 270), 180);
    EXPECT_EQ(GetAngleDifference(0, 181), 179);
    EXPECT_EQ(GetAngleDifference(45, 45), 0);
}

TEST_F(MazeTest, RotatePointTurnsHeadingZeroOffsets) {
    float x = 0;
    float y = 15;
    RotatePoint2D(x, y, 90);
    EXPECT_NEAR(x, -15, 1e-4);
    EXPECT_NEAR(y, 0, 1e-4);
    x = 0;
    y = 15;
    RotatePoint2D(x, y, 180);
    EXPECT_NEAR(x, 0, 1e-4);
    EXPECT_NEAR(y, -15, 1e-4);
    // Both results come from the old values.
    x = 3;
    y = 4;
    // At 270 degrees the new x is the old y and the new y is minus the old x. Using the new x of 4
    // for the second result would give -4 instead of -3.
    RotatePoint2D(x, y, 270);
    EXPECT_NEAR(x, 4, 1e-4);
    EXPECT_NEAR(y, -3, 1e-4);
}

TEST_F(MazeTest, Distances) {
    EXPECT_FLOAT_EQ(GetDistance(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(GetDistance(7, 7, 7, 7), 0);
    EXPECT_FLOAT_EQ(GetManhattanDistance(1, 1, -2, 5), 7);
    EXPECT_FLOAT_EQ(GetManhattanDistance(2, 2, 2, 2), 0);
}

TEST_F(MazeTest, NearestActorPrefersLowestSlotOnTie) {
    PlaceActor(0, kActorSylvet, 100.9f, 100);
    EXPECT_EQ(FindNearestActor(0), 0);
    PlaceActor(5, kActorTasker, 140, 100);
    PlaceActor(3, kActorLindle, 60, 100);
    // The treasure is only one unit away but is passed over. Slots 3 and 5 are both 40 units off,
    // so the lower slot is returned.
    PlaceActor(2, kActorTreasure, 101, 100);
    EXPECT_EQ(FindNearestActor(0), 3);
    // Measured from the truncated position (100, 100) and cut to whole units: 39.5 and 39.1 both
    // count as 39, and the lower slot wins.
    PlaceActor(7, kActorHemsby, 139.1f, 100);
    PlaceActor(6, kActorWozzel, 60.5f, 100);
    EXPECT_EQ(FindNearestActor(0), 6);
    // An actor is not its own nearest.
    EXPECT_EQ(FindNearestActor(5), 7);
}

TEST_F(MazeTest, HoleFlagNextToNearestCell) {
    g_Maze[6][5].hasHole = 1;
    // 109.9 still has row 5 as its nearest, so up from there is the holed cell (5, 6).
    ActorRecord& actor = PlaceActor(1, kActorPobbin, 100, 109.9f);
    EXPECT_TRUE(GetHoleFlagInDirection(1, kDirUp));
    actor.direction = kDirUp;
    EXPECT_TRUE(GetHoleFlagInDirection(1, kDirNone));
    EXPECT_FALSE(GetHoleFlagInDirection(1, kDirDown));
    actor.posY = 110;  // nearest cell (5, 6) itself
    EXPECT_FALSE(GetHoleFlagInDirection(1, kDirUp));
    // A value outside the four directions adds no offset, so the actor's own cell is tested, and
    // that one has the hole.
    EXPECT_TRUE(GetHoleFlagInDirection(1, static_cast<Direction>(6)));
    actor.posY = 300;
    EXPECT_FALSE(GetHoleFlagInDirection(1, kDirUp));
}

TEST_F(MazeTest, RandomFreeCellAvoidsWallsEnemiesAndHeroine) {
    for (auto& row : g_Maze) {
        for (MazeCell& cell : row)
            cell.wall = 1;
    }
    int col = -1;
    int row = -1;
    EXPECT_FALSE(PickRandomFreeCell(col, row));
    // A failed pick leaves the caller's column untouched.
    EXPECT_EQ(col, -1);
    g_Maze[3][4].wall = 0;
    g_Maze[9][9].wall = 0;
    g_Maze[12][1].wall = 0;
    // Of the three open cells two are now occupied, which leaves (4, 3) as the one valid answer;
    // the seed keeps the run repeatable.
    PlaceActor(0, kActorSylvet, 180, 180);  // on (9, 9)
    PlaceActor(1, kActorPobbin, 20, 240);   // on (1, 12)
    SeedRandom(2024);
    ASSERT_TRUE(PickRandomFreeCell(col, row));
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 3);
}

TEST(MazeDebugTest, DebugMessageGoesToStandardErrorCutAt511Characters) {
    ::testing::internal::CaptureStderr();
    PrintDebugMessage("cell %d,%d", 3, 4);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cell 3,4");
    const std::string longText(700, 'z');
    ::testing::internal::CaptureStderr();
    PrintDebugMessage("%s", longText.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(511, 'z'));
    DoNothing();
}

}  // namespace
