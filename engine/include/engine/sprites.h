// Sprites: persist until deleted; every Sync draws the visible ones in creation order with alpha
// blending, over the 3D view and the 2D drawing.
#pragma once

// Creates or moves sprite `id` to (x, y) showing image `image`.
void PlaceSprite(int id, int x, int y, int image);
// Background mode (1 saves and restores what lies beneath) and transparency (1 uses alpha).
void SetSprite(int id, int backSave, int transparent);
void ShowSprite(int id);
void HideSprite(int id);
// Opacity 0 .. 255.
void SetSpriteAlpha(int id, int alpha);
// Turns the sprite about its top-left corner, degrees clockwise.
void RotateSprite(int id, float angle);
void DeleteSprite(int id);
int GetSpriteExist(int id);
