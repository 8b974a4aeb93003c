/*
 * Holds the maze grid and answers questions about it: which cell a position belongs to, whether an
 * actor may move on, what occupies a cell, and how headings and directions relate. Nearly all of
 * it only reads g_Maze and g_Actors. The functions take column before row, while g_Maze is indexed
 * row first. Positions turn into cells in three different ways, and swapping one for another
 * shifts the point at which an actor changes cell.
 */
#include "stage/maze.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/engine.h"
#include "shell/random.h"
#include "stage/actors.h"

MazeCell g_Maze[kMazeSize][kMazeSize];

// Applying the table twice gives the value back: 1 pairs with 2, 3 with 4, 5 with 8 and 6 with 7.
const int32_t kOppositeDirection[9] = {0, 2, 1, 4, 3, 8, 7, 6, 5};

namespace {

// A cell outside the grid is no wall; IsWayOpen stops actors at the edge by their position
// instead.
bool IsWallCell(int col, int row) {
    return IsInGrid(col, row) && g_Maze[row][col].wall != 0;
}

bool HasHoleAt(int col, int row) {
    return IsInGrid(col, row) && g_Maze[row][col].hasHole != 0;
}

// The edge and wall test of CanActorMove. The wall ahead stops the actor once it has reached or
// passed its own cell's centre toward it, so it walks on to the centre and stops there.
bool IsWayOpen(const ActorRecord& actor, int direction) {
    // The edge tests use the rounded position: 299.5 counts as 300 and stops a move right, 0.4
    // counts as 0 and stops a move left.
    const int xi = static_cast<int>(actor.posX + 0.5f);
    const int yi = static_cast<int>(actor.posY + 0.5f);
    const int col = GetNearestCellOfRounded(actor.posX);
    const int row = GetNearestCellOfRounded(actor.posY);
    switch (direction) {
        case kDirUp:
            if (yi >= kMazeExtent) return false;
            return !(std::fabs(actor.posY - (row + 1) * kCellSize) <= kCellSize &&
                     IsWallCell(col, row + 1));
        case kDirDown:
            if (yi <= 0) return false;
            return !(std::fabs(actor.posY - (row - 1) * kCellSize) <= kCellSize &&
                     IsWallCell(col, row - 1));
        case kDirLeft:
            if (xi <= 0) return false;
            return !(std::fabs(actor.posX - (col - 1) * kCellSize) <= kCellSize &&
                     IsWallCell(col - 1, row));
        case kDirRight:
            if (xi >= kMazeExtent) return false;
            // With a wall at column 3, centre 60, an actor at 39.9 is 20.1 away and may go on; at
            // 40 the distance is 20 and it stops.
            return !(std::fabs(actor.posX - (col + 1) * kCellSize) <= kCellSize &&
                     IsWallCell(col + 1, row));
        default:
            return true;
    }
}

// The heroine must not walk into a hole in front of her model while she stands on a centre.
bool IsHoleInFrontOfHeroine(const ActorRecord& heroine) {
    int col = GetLowerCell(heroine.posX);
    int row = GetLowerCell(heroine.posY);
    // The model's heading decides here, not the direction asked for. With a heading other than
    // these four, the cell tested is her own.
    switch (static_cast<int>(GetObjectAngleZ(heroine.objectId))) {
        case 0:
            ++row;
            break;
        case 180:
            --row;
            break;
        case 90:
            --col;
            break;
        case 270:
            ++col;
            break;
        default:
            break;
    }
    // The position is cut to whole units, so 40.7 still counts as on the centre at 40, while 39.9
    // does not.
    const bool onCentre = static_cast<int>(heroine.posX) % kCellSize == 0 &&
                          static_cast<int>(heroine.posY) % kCellSize == 0;
    return onCentre && HasHoleAt(col, row);
}

bool IsLiveNonItem(int slot) {
    return g_Actors[slot].active != 0 && !IsItemType(g_Actors[slot].type);
}

// Callers must pass a cell inside the grid, since IsWallCell reports false for one outside it.
bool IsFreeCell(int col, int row) {
    const ActorRecord& heroine = g_Actors[0];
    return !IsWallCell(col, row) && !IsEnemyInCell(col, row) &&
           !(col == GetLowerCell(heroine.posX) && row == GetLowerCell(heroine.posY));
}

}  // namespace

// The result may lie outside the grid, so callers check it before they index g_Maze.
void StepCell(int direction, int& col, int& row) {
    switch (direction) {
        case kDirUp:
            ++row;
            break;
        case kDirDown:
            --row;
            break;
        case kDirLeft:
            --col;
            break;
        case kDirRight:
            ++col;
            break;
        default:
            break;
    }
}

int GetNearestCell(float v) {
    return static_cast<int>((v + 10.0f) / kCellSize);
}

// Can differ from GetNearestCell just below a cell border: 29.6 is rounded to 30 and gives cell 2,
// while GetNearestCell gives 1.
int GetNearestCellOfRounded(float v) {
    return (static_cast<int>(v + 0.5f) + 10) / kCellSize;
}

// 39.9 gives cell 1 and 40 gives cell 2. The cast cuts toward zero, so -5 gives cell 0.
int GetLowerCell(float v) {
    return static_cast<int>(v / kCellSize);
}

bool IsInGrid(int col, int row) {
    return col >= 0 && col < kMazeSize && row >= 0 && row < kMazeSize;
}

// The wall test follows the requested direction, but the heroine's hole test follows her model's
// heading, so a hole she faces also stops a move to the side.
bool CanActorMove(int slot, int direction) {
    if (slot < 0 || slot >= kActorSlots) return false;
    const ActorRecord& actor = g_Actors[slot];
    if (direction == kDirNone) direction = actor.direction;
    if (!IsWayOpen(actor, direction)) return false;
    if (slot != 0) return true;
    return !IsHoleInFrontOfHeroine(actor);
}

bool IsEnemyInCell(int col, int row) {
    for (int slot = 1; slot < kActorSlots; ++slot) {
        if (!IsLiveNonItem(slot)) continue;
        if (GetLowerCell(g_Actors[slot].posX) == col && GetLowerCell(g_Actors[slot].posY) == row) {
            return true;
        }
    }
    return false;
}

int CountOpenNeighbours(int col, int row) {
    int open = 0;
    // Relies on the four directions having consecutive values from kDirUp to kDirRight.
    for (int direction = kDirUp; direction <= kDirRight; ++direction) {
        int c = col;
        int r = row;
        StepCell(direction, c, r);
        if (IsInGrid(c, r) && g_Maze[r][c].wall == 0) ++open;
    }
    return open;
}

bool CanDigAtCell(int col, int row) {
    if (!IsInGrid(col, row)) return false;
    // An enemy does not rule out a cell with a hole, so a hole with a trapped enemy can still be
    // worked on.
    if (IsEnemyInCell(col, row) && g_Maze[row][col].hasHole == 0) return false;
    return g_Maze[row][col].wall == 0;
}

Direction ConvertAngleToDirection(int angle) {
    // Cuts the angle down to a multiple of 90: 269 becomes 180, down. A negative angle or one of
    // 360 and above reaches the default.
    switch (angle - angle % 90) {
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

int ConvertDirectionToAngle(int direction) {
    switch (direction) {
        case kDirDown:
            return 180;
        case kDirLeft:
            return 90;
        case kDirRight:
            return 270;
        default:
            return 0;
    }
}

float GetAngleToPoint(float x1, float y1, float x2, float y2) {
    if (x1 == x2 && y1 == y2) return 0.0f;
    // The x difference goes first so that the angle is measured from +y, and subtracting from 360
    // makes it grow toward -x. A point straight to the right therefore gives 270, matching
    // kDirRight.
    return WrapAngle(360.0f - Atan2(x2 - x1, y2 - y1));
}

void RotatePoint2D(float& x, float& y, float angle) {
    const float c = Cos(angle);
    const float s = Sin(angle);
    // Both old values are kept because x is overwritten before y is computed. Turning (0, -30) by
    // 90 gives (30, 0), which is behind an actor facing left.
    const float oldX = x;
    const float oldY = y;
    x = oldX * c - oldY * s;
    y = oldX * s + oldY * c;
}

// For 350 and 10 the difference of 340 folds to 20. It folds only once, so the angles must not be
// more than 360 apart.
int GetAngleDifference(int a, int b) {
    int d = b - a;
    if (d < 0) d = -d;
    return d > 180 ? 360 - d : d;
}

float GetDistance(float x1, float y1, float x2, float y2) {
    if (x1 == x2 && y1 == y2) return 0.0f;
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return Sqrt(dx * dx + dy * dy);
}

float GetManhattanDistance(float x1, float y1, float x2, float y2) {
    if (x1 == x2 && y1 == y2) return 0.0f;
    return Abs(x2 - x1) + Abs(y2 - y1);
}

Direction GetOppositeDirection(int direction) {
    if (direction < 0 || direction > 8) return kDirNone;
    return static_cast<Direction>(kOppositeDirection[direction]);
}

bool PickRandomFreeCell(int& col, int& row) {
    // Drawing blindly would never end on a maze without a free cell.
    bool anyFree = false;
    for (int r = 0; r < kMazeSize && !anyFree; ++r) {
        for (int c = 0; c < kMazeSize && !anyFree; ++c)
            anyFree = IsFreeCell(c, r);
    }
    if (!anyFree) return false;
    int c = 0;
    int r = 0;
    do {
        c = static_cast<int>(GetRandom(15));
        r = static_cast<int>(GetRandom(15));
    } while (!IsFreeCell(c, r));
    col = c;
    row = r;
    return true;
}

int FindNearestActor(int slot) {
    if (slot < 0 || slot >= kActorSlots) return 0;
    const float x = std::trunc(g_Actors[slot].posX);
    const float y = std::trunc(g_Actors[slot].posY);
    int best = 0;
    // Larger than any distance within the maze, whose diagonal is about 424 units.
    int bestDistance = 10000;
    for (int other = 1; other < kActorSlots; ++other) {
        if (other == slot || !IsLiveNonItem(other)) continue;
        // Distances are compared in whole units, so 10.2 and 10.9 tie and the lower slot wins.
        const int distance =
            static_cast<int>(GetDistance(x, y, g_Actors[other].posX, g_Actors[other].posY));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = other;
        }
    }
    return best;
}

bool GetHoleFlagInDirection(int slot, int direction) {
    if (slot < 0 || slot >= kActorSlots) return false;
    const ActorRecord& actor = g_Actors[slot];
    if (direction == kDirNone) direction = actor.direction;
    int col = GetNearestCell(actor.posX);
    int row = GetNearestCell(actor.posY);
    StepCell(direction, col, row);
    return HasHoleAt(col, row);
}

void PrintDebugMessage(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes out through fputs, so a percent sign in it is not read as a format
    // again. No line break is added.
    std::fputs(text, stderr);
}

void DoNothing() {}
