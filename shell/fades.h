// The two blocking screen fades, drawn with sprite 1 and image 81 over the rest of the screen:
// 21 steps of at least 50 ms each.
#pragma once

#include <cstdint>

// 1 after FadeOutScreen, 0 after FadeInImage: tells the next scene the screen was left black.
extern uint8_t g_ScreenFadedOut;

// The alpha of fade step 0 to 20: step * 255 / 20 in whole division.
int GetFadeAlpha(int step);
// Fades the current picture to black.
void FadeOutScreen();
// With an image: fades it in from black and leaves it pasted for one more frame. With 0: fades
// the grabbed screen away over the live 3D scene.
void FadeInImage(int image);
