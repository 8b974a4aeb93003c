/*
 * Runs the table lookup and whole screen fades on the headless backend and checks both the frames
 * shown and the state left behind. A frame hook samples the alpha of sprite 1 in every presented
 * frame, so the collected list is the curve as the player would see it. The fades return only when
 * they are over, which is why the hook is installed before the call and the flag, the sprite and
 * image 81 are read after it.
 */
#include "shell/fades.h"

#include <vector>

#include "shell_fixture.h"

namespace {

class FadesTest : public ShellTest {};

TEST(FadeAlphaTest, TableRunsFromZeroTo255) {
    // Each entry is 255 * step / 20 cut down to a whole number: step 1 is 12.75 and gives 12, step
    // 10 is 127.5 and gives 127.
    const int expected[21] = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                              140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
    for (int step = 0; step <= 20; ++step)
        EXPECT_EQ(GetFadeAlpha(step), expected[step]);
}

TEST_F(FadesTest, FadeOutLeavesBlackAndSetsTheFlag) {
    std::vector<int> alphas;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        if (const engine::Sprite* sprite = state.sprites.Find(1)) alphas.push_back(sprite->alpha);
    });
    const int start = GetTimer();
    FadeOutScreen();
    EXPECT_EQ(g_ScreenFadedOut, 1);
    // The 21 steps of the table plus one sample ahead of them, so index 1 is the first step.
    ASSERT_EQ(alphas.size(), 22u);
    EXPECT_EQ(alphas[1], 255) << "the first step is opaque";
    EXPECT_EQ(alphas.back(), 0) << "the last step is invisible";
    EXPECT_EQ(GetSpriteExist(1), 0);
    EXPECT_EQ(IsImageLoaded(81), 0);
    EXPECT_GE(GetTimer() - start, 21 * 50);
}

TEST_F(FadesTest, FadeInOfAPictureEndsWithItPastedForOneMoreFrame) {
    g_ScreenFadedOut = 1;
    GetImage(35, 0, 0, 800, 600, 1);
    std::vector<int> alphas;
    std::vector<int> lastPaste;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        if (const engine::Sprite* sprite = state.sprites.Find(1)) alphas.push_back(sprite->alpha);
        for (const engine::DrawOp& op : state.drawOps)
            if (op.kind == engine::DrawOp::Kind::kPaste) lastPaste.push_back(op.image);
    });
    FadeInImage(35);
    EXPECT_EQ(g_ScreenFadedOut, 0);
    ASSERT_EQ(alphas.size(), 22u);
    EXPECT_EQ(alphas[1], 0);
    EXPECT_EQ(alphas.back(), 255);
    // The list grows over all frames of the fade, so one entry means one frame with one paste.
    ASSERT_EQ(lastPaste.size(), 1u);
    EXPECT_EQ(lastPaste[0], 35);
    EXPECT_EQ(GetSpriteExist(1), 0);
}

TEST_F(FadesTest, FadeInOfTheScreenFadesTheGrabAwayWithoutClearing) {
    g_ScreenFadedOut = 1;
    bool cleared = false;
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        for (const engine::DrawOp& op : state.drawOps)
            cleared |= op.kind == engine::DrawOp::Kind::kClear;
    });
    FadeInImage(0);
    EXPECT_EQ(g_ScreenFadedOut, 0);
    EXPECT_FALSE(cleared);
    EXPECT_EQ(IsImageLoaded(81), 0);
}

}  // namespace
