// The picture gallery: a grid of five heroines whose pictures unlock with the treasures taken,
// a sample picture opened over the grid, and a viewer that pans over a heroine's full picture.
#pragma once

#include <cstdint>

#include "stage/maze.h"

inline constexpr int kGalleryHeroines = 5;
// A heroine's level runs from 0 to this: all her pictures unlocked.
inline constexpr int kGalleryFullLevel = 4;

// The cursor: row 0 holds heroines 0 to 2, row 1 heroines 3 and 4 (columns 0 and 1), row 2 the
// back entry (column 0).
extern int32_t g_GalleryColumn;
extern int32_t g_GalleryRow;
// A direction was acted on and has not been released.
extern uint8_t g_GalleryDirLatch;
// A sample picture lies over the grid.
extern uint8_t g_GallerySampleOpen;
// The heroine whose sample or full picture is shown, 0 to 4.
extern int32_t g_GallerySelected;
// The heroines' levels, counted on every entry to the grid.
extern int32_t g_GalleryLevel[kGalleryHeroines];
// The full picture's sprite position (0 or below) and its size in pixels.
extern int32_t g_GalleryScrollX;
extern int32_t g_GalleryScrollY;
extern int32_t g_GalleryPictureWidth;
extern int32_t g_GalleryPictureHeight;

// The treasures taken of the four stages 4h to 4h + 3 that heroine h owns, 0 to 4.
int CountGalleryUnlocks(int heroine);
// Places the cursor sprite on the entry at (column, row).
void PlaceGalleryCursor(int column, int row);
// Moves the grid cursor one step in a direction.
void MoveGalleryCursor(Direction direction);
