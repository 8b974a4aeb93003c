/*
 * Draws the stage figures by pasting digit and label pictures into bitmap 0, and works out the
 * bonus for a cleared stage. Digit pictures lie in sequence, so base plus digit selects one. World
 * and round both come from g_StageIndex, five stages to a world.
 */
#include "stage/hud.h"

#include <cstdint>

#include "engine/engine.h"
#include "shell/save_data.h"
#include "stage/actors.h"
#include "stage/holes.h"
#include "stage/stage_start.h"
#include "stage/stage_step.h"
#include "stage/stage_tables.h"

namespace {

constexpr int kLargeDigitBase = 3;
constexpr int kSmallDigitBase = 22;
constexpr int kWorldPictureBase = 18;
constexpr int kRoundPictureBase = 37;
constexpr int kStagesPerWorld = 5;

constexpr int kScoreDigits = 7;
constexpr int kMaxScoreShown = 9999999;
constexpr int kScoreX = 514;
constexpr int kScoreY = 74;
constexpr int kScoreDigitPitch = 26;
constexpr int kSmallDigitPitch = 15;

// Without this, 100 would show as 00, and a negative value would select a picture below the digit
// range.
int ClampToTwoDigits(int value) {
    if (value > 99) return 99;
    if (value < 0) return 0;
    return value;
}

// Tens, then units, opaque.
void PasteTwoSmallDigits(int value, int x, int y) {
    PasteImage(kSmallDigitBase + value / 10 % 10, x, y, 0);
    PasteImage(kSmallDigitBase + value % 10, x + kSmallDigitPitch, y, 0);
}

// Stage index 7 is world 7 / 5 + 1 = 2 and round 7 % 5 + 1 = 3.
int GetWorld() {
    return g_StageIndex / kStagesPerWorld + 1;
}
int GetRound() {
    return g_StageIndex % kStagesPerWorld + 1;
}

}  // namespace

void DrawScore() {
    SetCurrentBitmap(0);
    int value = g_Score;
    if (value > kMaxScoreShown) value = kMaxScoreShown;
    // A negative score never happens in play; it shows as zeros rather than as minus digits.
    if (value < 0) value = 0;
    int place = 1000000;
    for (int i = 0; i < kScoreDigits; ++i) {
        // The remainder drops the higher digits and the division drops the lower ones: for 1234567
        // at place 100000, 234567 / 100000 gives 2. Leading zeros are drawn too.
        const int digit = value % (10 * place) / place;
        PasteImage(kLargeDigitBase + digit, kScoreX + kScoreDigitPitch * i, kScoreY, 0);
        place /= 10;
    }
}

void DrawStageNumbers() {
    SetCurrentBitmap(0);
    // The pictures count from 0, so they take the bare quotient and remainder, without the 1 that
    // GetWorld and GetRound add.
    PasteImage(kWorldPictureBase + g_StageIndex / kStagesPerWorld, 85, 20, 1);
    PasteImage(kRoundPictureBase + g_StageIndex % kStagesPerWorld, 275, 19, 1);
    PasteTwoSmallDigits(GetWorld(), 30, 20);
}

void DrawLives() {
    SetCurrentBitmap(0);
    PasteTwoSmallDigits(ClampToTwoDigits(g_Lives), 360, 18);
}

void DrawTreasureCount() {
    SetCurrentBitmap(0);
    PasteTwoSmallDigits(ClampToTwoDigits(g_TreasureCount), 440, 18);
}

// Example for stage index 7: 3 captures give 600, one power-up 100, 42.9 seconds left 420, world
// 200, round 300 and two open holes 20, in all 1640. Holes removed before the call no longer
// count.
int ComputeClearBonus() {
    const int world = GetWorld();
    // In 64 bits: an elapsed time past the 32-bit signed range must not wrap into seconds left.
    const int64_t elapsed = g_StageTimer.GetElapsed();
    int64_t secondsLeft = (kStageTimeLimitMs[g_StageIndex] - elapsed) / 1000;
    if (secondsLeft < 0) secondsLeft = 0;
    return g_CaptureCount * 100 * world + g_PowerUpCount * 100 +
           static_cast<int>(secondsLeft) * 10 + world * 100 + GetRound() * 100 +
           CountActiveHoles() * 10;
}
