/*
 * Checks what the score, lives, treasure and stage number routines paste on the screen, and the
 * points a cleared stage earns. The drawing tests set the game's globals, call the routine and
 * compare the recorded pastes, image numbers and order included; they clear the record between
 * cases, since pastes add up. The bonus tests set the stage index, the counts and a paused stage
 * timer, and write the expected sum term by term.
 */
#include "stageflow_fixture.h"

namespace {

class HudTest : public StageFlowTest {};

std::vector<int> ScoreDigitsShown() {
    std::vector<int> digits;
    int i = 0;
    for (const Paste& p : Pastes()) {
        // Large digits are images 3 to 12, so image minus 3 is the digit. They stand 26 pixels
        // apart from x 514, left to right. The check does not stop the loop, so the caller still
        // gets the digits to compare.
        EXPECT_EQ(p, (Paste{p.image, 514 + 26 * i, 74, false}));
        digits.push_back(p.image - 3);
        ++i;
    }
    return digits;
}

struct ScoreCase {
    int score;
    std::vector<int> digits;
};

TEST_F(HudTest, ScoreShowsSevenLargeDigitsHeldToTheLimit) {
    // Short scores are padded with zeros, scores above 9999999 show as 9999999 and negative ones
    // as 0.
    const ScoreCase cases[] = {
        {12345, {0, 0, 1, 2, 3, 4, 5}},   {10000000, {9, 9, 9, 9, 9, 9, 9}},
        {9999999, {9, 9, 9, 9, 9, 9, 9}}, {0, {0, 0, 0, 0, 0, 0, 0}},
        {-40, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const ScoreCase& c : cases) {
        ClearDrawOps();
        g_Score = c.score;
        SetCurrentBitmap(1);  // the routine makes the screen the target itself
        DrawScore();
        EXPECT_EQ(ScoreDigitsShown(), c.digits) << "score " << c.score;
    }
}

struct TwoDigitCase {
    int value;
    int tens;
    int units;
};

TEST_F(HudTest, LivesAndTreasuresShowTwoSmallDigitsHeldTo0To99) {
    const TwoDigitCase cases[] = {{0, 0, 0}, {120, 9, 9}, {-1, 0, 0}, {20, 2, 0}, {7, 0, 7}};
    for (const TwoDigitCase& c : cases) {
        ClearDrawOps();
        g_Lives = c.value;
        g_TreasureCount = c.value;
        DrawLives();
        DrawTreasureCount();
        // Small digits start at image 22, so 20 gives images 24 and 22. The lives come first
        // because pastes are compared in drawing order.
        const std::vector<Paste> expected = {{22 + c.tens, 360, 18, false},
                                             {22 + c.units, 375, 18, false},
                                             {22 + c.tens, 440, 18, false},
                                             {22 + c.units, 455, 18, false}};
        EXPECT_EQ(Pastes(), expected) << "value " << c.value;
    }
}

TEST_F(HudTest, StageNumbersOfTheTenthAndLastStages) {
    g_StageIndex = 9;
    DrawStageNumbers();
    // Index 9 is world 9 / 5 + 1 = 2 and round 9 % 5 + 1 = 5. The large images are 17 + 2 and 36 +
    // 5, and the small pair shows the world as 02. Index 19 is world 4 and also round 5, so image
    // 41 stays.
    std::vector<Paste> expected = {
        {19, 85, 20, true}, {41, 275, 19, true}, {22, 30, 20, false}, {24, 45, 20, false}};
    EXPECT_EQ(Pastes(), expected);

    ClearDrawOps();
    g_StageIndex = 19;
    DrawStageNumbers();
    expected = {{21, 85, 20, true}, {41, 275, 19, true}, {22, 30, 20, false}, {26, 45, 20, false}};
    EXPECT_EQ(Pastes(), expected);
}

class ClearBonusTest : public StageFlowTest {
  protected:
    // The stage time stands at `ms`, paused as the cleared test leaves it.
    void SetStageTime(uint32_t ms) {
        // Reset has to start a running count from zero even after an earlier call left the timer
        // paused, because the time term test calls this once per case.
        g_StageTimer.Reset();
        backend_.AdvanceMs(ms);
        g_StageTimer.SetPaused(true);
    }
    static void OpenHoles(int count) {
        for (int i = 0; i < count; ++i)
            g_Holes[i].active = 1;
    }
};

TEST_F(ClearBonusTest, TenthStageExample) {
    g_StageIndex = 9;
    g_CaptureCount = 7;
    OpenHoles(2);
    SetStageTime(100000);
    backend_.AdvanceMs(5000);  // paused: the bonus reads the stage time of the clear
    // World 2, round 5, limit 180000 ms: captures 7 * 100 * 2, no power-up, 80 seconds left * 10,
    // world * 100, round * 100, and 10 for each of the two open holes.
    EXPECT_EQ(ComputeClearBonus(), 1400 + 0 + 800 + 200 + 500 + 20);
}

struct TimeTermCase {
    int elapsedMs;
    int timeTerm;
};

TEST_F(ClearBonusTest, TimeTermCountsWholeSecondsLeft) {
    // Stage index 0: world 1, round 1, limit 120000 ms; the other terms give 200.
    const TimeTermCase cases[] = {
        {0, 1200}, {119001, 0}, {119000, 10}, {120000, 0}, {250000, 0}, {1000, 1190},
    };
    g_StageIndex = 0;
    for (const TimeTermCase& c : cases) {
        SetStageTime(static_cast<uint32_t>(c.elapsedMs));
        EXPECT_EQ(ComputeClearBonus(), 200 + c.timeTerm) << "elapsed " << c.elapsedMs;
    }
}

TEST_F(ClearBonusTest, PowerUpLyingOnTheFieldAndCapturesByWorld) {
    g_StageIndex = 17;  // world 4, round 3, limit 300000
    SetStageTime(300000);
    g_PowerUpCount = 1;
    g_CaptureCount = 2;
    // The terms are captures times world 4, 100 for the power-up on the field, no time left, world
    // * 100 and round * 100.
    EXPECT_EQ(ComputeClearBonus(), 2 * 100 * 4 + 100 + 0 + 400 + 300);
}

}  // namespace
