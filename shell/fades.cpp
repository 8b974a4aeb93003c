/*
 * Draws a fade by stepping the alpha of one sprite and waiting between the steps, so the caller is
 * held up for at least a second. FadeOutScreen and FadeInImage without a picture fade a grab of
 * the screen. The sprite and the grabbed image are deleted at the end, which frees their ids for
 * the next fade.
 */
#include "shell/fades.h"

#include "engine/engine.h"

uint8_t g_ScreenFadedOut = 0;

namespace {
constexpr int kFadeSprite = 1;
constexpr int kFadeGrab = 81;
constexpr int kFadeSteps = 20;
constexpr int kFadeStepWaitMs = 50;

void FadeStep(int step, bool clearToBlack) {
    if (clearToBlack) ClearScreenColor(MakeRgb(0, 0, 0));
    SetSpriteAlpha(kFadeSprite, GetFadeAlpha(step));
    Sync();
    Wait(kFadeStepWaitMs);
}
}  // namespace

int GetFadeAlpha(int step) {
    // Multiplying first keeps the fraction: step 10 gives 2550 / 20 = 127, while 10 / 20 first
    // would give 0.
    return step * 255 / kFadeSteps;
}

void FadeOutScreen() {
    SetCurrentBitmap(0);
    GetImage(kFadeGrab, 0, 0, 800, 600, 1);
    PlaceSprite(kFadeSprite, 0, 0, kFadeGrab);
    Sync();
    for (int step = kFadeSteps; step >= 0; --step)
        FadeStep(step, true);
    DeleteSprite(kFadeSprite);
    DeleteImage(kFadeGrab);
    ClearScreenColor(MakeRgb(0, 0, 0));
    Sync();
    g_ScreenFadedOut = 1;
}

void FadeInImage(int image) {
    if (image != 0) {
        ClearScreenColor(MakeRgb(0, 0, 0));
        PlaceSprite(kFadeSprite, 0, 0, image);
        // Set before the Sync, or the picture would show in full for one frame ahead of the fade.
        SetSpriteAlpha(kFadeSprite, 0);
        Sync();
        for (int step = 0; step <= kFadeSteps; ++step)
            FadeStep(step, true);
        DeleteSprite(kFadeSprite);
        SetCurrentBitmap(0);
        PasteImage(image, 0, 0);
        Sync();
    } else {
        GetImage(kFadeGrab, 0, 0, 800, 600, 1);
        Sync();
        PlaceSprite(kFadeSprite, 0, 0, kFadeGrab);
        for (int step = kFadeSteps; step >= 0; --step)
            FadeStep(step, false);
        DeleteSprite(kFadeSprite);
        DeleteImage(kFadeGrab);
        Sync();
    }
    g_ScreenFadedOut = 0;
}
