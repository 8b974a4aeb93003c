// Images, bitmaps and 2D drawing. Pastes, boxes and clears draw at once into the current target
// (bitmap 0 is the screen) and last one frame; on the screen they show in the frame that the next
// Sync presents, over the 3D view and under the sprites. Colours come from MakeRgb.
#pragma once

// Packs a colour as 0x00RRGGBB.
unsigned int MakeRgb(int red, int green, int blue);
// Pixels of this colour become transparent in later loads and in grabs with flag 1.
void SetImageColorKey(int red, int green, int blue);
// Loads a picture into image `id`; flag 1 for pictures drawn in 2D at their own size, 0 for
// textures.
void LoadImage(const char* path, int id, int flag);
int IsImageLoaded(int id);
void DeleteImage(int id);
int GetImageWidth(int id);
int GetImageHeight(int id);
// Copies the region x1 <= x < x2, y1 <= y < y2 of the current target into image `id`.
void GetImage(int id, int x1, int y1, int x2, int y2, int flag);
// Draws image `id` with its top-left corner at (x, y); transparent 1 blends with its alpha.
void PasteImage(int id, int x, int y, int transparent = 0);

// Loads a picture into bitmap `id` (1 and up), an off-screen drawing target.
void LoadBitmapFile(const char* path, int id);
void DeleteBitmap(int id);
int GetBitmapExist(int id);
// Chooses the target of 2D drawing and grabs: 0 the screen, else a bitmap.
void SetCurrentBitmap(int id);
// Fills the current target with a colour, or with black.
void ClearScreenColor(unsigned int color);
void ClearScreen();
// Sets the foreground and background colour of boxes.
void SetInk(unsigned int foreground, unsigned int background);
// Fills x1 <= x < x2, y1 <= y < y2 with the ink colour.
void DrawBox(int x1, int y1, int x2, int y2);
