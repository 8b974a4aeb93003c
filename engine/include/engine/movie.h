// The movie: an MPEG-1 file decoded into an image at its own frame rate.
#pragma once

void LoadAnimation(const char* path, int id);
// Starts playing movie `id` into image `image`, scaled to x1, y1 .. x2, y2 of it.
void PlayAnimationToImage(int id, int image, int x1, int y1, int x2, int y2);
int IsAnimationLoaded(int id);
int IsAnimationPlaying(int id);
void DeleteAnimation(int id);
