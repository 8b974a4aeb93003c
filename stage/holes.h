// The hole table: digging, deepening, filling and removing the heroine's holes, and the depth
// marker that each open hole animates.
#pragma once

#include <cstdint>

#include "shell/stopwatch.h"

inline constexpr int kHoleSlots = 10;
inline constexpr int kMaxHoleDepth = 5;
// Hole i owns the hole model kHoleModelBase + i and the depth marker kHoleMarkerBase + i.
inline constexpr int kHoleModelBase = 348;
inline constexpr int kHoleMarkerBase = 358;
// markerStep of a marker that is not animating.
inline constexpr int kMarkerIdle = 11;

struct HoleRecord {
    uint8_t active;
    int32_t depth;        // 0 to 5; 0 right after digging
    uint8_t filling;      // the heroine has begun to fill it: every further action fills
    int32_t depthAtTrap;  // depth when the occupant fell in; sets its escape time
    int32_t occupant;     // actor slot of the trapped enemy, 0 for none
    Stopwatch escapeTimer;
    int32_t markerStep;  // 0 to 10 while the marker animates, kMarkerIdle at rest
    int32_t markerKind;  // 1 to 5 after deepening to that depth, 6 to 10 after filling to 10 - kind
};

extern HoleRecord g_Holes[kHoleSlots];
// Enemies buried during this stage; stage start zeroes it, the clear bonus reads it.
extern int32_t g_CaptureCount;

// Start-up initialiser (it runs before the program's entry point): ten free records.
void InitHoleTable();

// Opens a depth-0 hole in the cell; nothing when the cell is outside the grid or no slot is free.
void DigHole(int col, int row);
// One level deeper, up to 5; nothing when the cell holds no hole.
void DeepenHole(int col, int row);
// One level shallower; below 0 the hole closes and buries its occupant.
void FillHole(int col, int row);
// Closes the cell's hole at once, burying nothing; the model plays its closing frames.
void RemoveHole(int col, int row);
// Once per frame: advances the depth markers and frees the slots whose closing has played.
void AnimateHoles();
// a + (b - a) / 10 * step.
float InterpolateTenths(float a, float b, int step);
// Open holes, 0 to 10; a closing hole does not count.
int CountActiveHoles();
// Least ms between two dig actions on the hole: 600 (300 while the heroine is powered), divided
// by 1.5 when it holds no occupant.
int GetHoleActionDelay(int hole);
