// The 16 by 16 maze grid, its world units and directions, and the small grid, angle and distance
// queries that movement, steering, digging, collisions and the camera share.
#pragma once

#include <cstdint>

inline constexpr int kMazeSize = 16;
inline constexpr int kCellSize = 20;
// Cell centres run from 0 to 300 on both axes.
inline constexpr int kMazeExtent = (kMazeSize - 1) * kCellSize;

struct MazeCell {
    uint8_t hasHole;    // 1 while the cell holds a hole
    int32_t holeIndex;  // index into g_Holes of that hole; meaningful only while hasHole is 1
    uint8_t wall;       // 1 when the cell is a raised wall block
};

// Indexed [row][column]; column is the x cell and row the y cell.
extern MazeCell g_Maze[kMazeSize][kMazeSize];

// A grid direction, also the direction input. Headings: up 0 (+y), left 90 (-x), down 180 (-y),
// right 270 (+x).
enum Direction : int32_t {
    kDirNone = 0,
    kDirUp = 1,     // row + 1
    kDirDown = 2,   // row - 1
    kDirLeft = 3,   // column - 1
    kDirRight = 4,  // column + 1
};

// The opposite of each value 0 to 8; values 5 to 8 occur only here.
extern const int32_t kOppositeDirection[9];

// Moves (col, row) one cell that way; kDirNone and other values leave it.
void StepCell(int direction, int& col, int& row);

// The three ways a position becomes a cell.
// Nearest cell: trunc((v + 10) / 20).
int GetNearestCell(float v);
// Nearest cell of the position rounded to whole units: (trunc(v + 0.5) + 10) / 20.
int GetNearestCellOfRounded(float v);
// Lower cell: trunc(v / 20); an actor between two centres counts for the lower-numbered cell.
int GetLowerCell(float v);

// False when the maze edge or a wall stops the actor going that way (kDirNone: its current
// direction); for the heroine also when she stands on a cell centre with a hole in front of her
// model.
bool CanActorMove(int slot, int direction);
// Some live non-item actor of slots 1 to 24 has its lower cell here.
bool IsEnemyInCell(int col, int row);
// Neighbours inside the grid that are not walls, 0 to 4; holes do not matter.
int CountOpenNeighbours(int col, int row);
bool IsInGrid(int col, int row);
// Inside, not a wall, and no enemy in the cell unless the cell already holds a hole.
bool CanDigAtCell(int col, int row);

// 0 to 89 up, 90 to 179 left, 180 to 269 down, 270 to 359 right; anything else up.
Direction ConvertAngleToDirection(int angle);
int ConvertDirectionToAngle(int direction);
// The heading from the first point toward the second, in [0, 360); 0 for equal points.
float GetAngleToPoint(float x1, float y1, float x2, float y2);
// Turns (x, y) by angle degrees: an offset given for heading 0 becomes the one for that heading.
void RotatePoint2D(float& x, float& y, float angle);
// |b - a| folded to 0..180.
int GetAngleDifference(int a, int b);

float GetDistance(float x1, float y1, float x2, float y2);
float GetManhattanDistance(float x1, float y1, float x2, float y2);

// Kept for debugging; the game does not call these.
// kOppositeDirection of 0 to 8; kDirNone for any other value.
Direction GetOppositeDirection(int direction);
// Draws cells until one is not a wall, holds no enemy and is not the heroine's lower cell, then
// writes it. Returns false, writing nothing, when the maze has no such cell.
bool PickRandomFreeCell(int& col, int& row);
// The nearest other live non-item actor of slots 1 to 24, lowest slot on a tie; 0 when none.
int FindNearestActor(int slot);
// hasHole of the cell next to the actor's nearest cell that way (kDirNone: its current direction;
// another value: its own cell); false outside the grid.
bool GetHoleFlagInDirection(int slot, int direction);
// printf-style text, cut at 511 characters, to the standard error stream.
void PrintDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DoNothing();
