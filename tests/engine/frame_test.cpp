/*
 * Checks frame pacing, the measured frame rate, the life of drawn items and sprites, and the angle
 * helpers. Time is read from the engine's own timer, and the headless backend adds a chosen cost
 * per presented frame, so exact milliseconds can be expected. The sync rate of 62 set by the
 * fixture underlies the 14 ms figures.
 */
#include "engine_fixture.h"

namespace {

class FrameTest : public EngineTest {};

TEST_F(FrameTest, SyncKeepsFramesTheIntervalApartAndWaitPassesMoreThanItsTime) {
    const int start = GetTimer();
    Sync();
    Sync();
    Sync();
    EXPECT_EQ(GetTimer() - start, 3 * 14) << "900 / 62 = 14 ms";
    const int beforeWait = GetTimer();
    Wait(50);
    EXPECT_EQ(GetTimer() - beforeWait, 51);
    EXPECT_EQ(backend_.FramesPresented(), 3u) << "Wait draws nothing";
}

// The first Sync stays outside the measurement. The second costs 30 ms, more than the 14 ms
// interval, so no further waiting may be added.
TEST_F(FrameTest, SlowFramesAreNotPacedFurther) {
    backend_.SetPresentCostMs(30);
    Sync();
    const int start = GetTimer();
    Sync();
    EXPECT_EQ(GetTimer() - start, 30);
}

TEST_F(FrameTest, MeasuredRateIsZeroUntilASecondHasPassed) {
    EXPECT_EQ(GetScreenFps(), 0);
    int fps = 0;
    for (int frame = 0; frame < 100; ++frame) {
        Sync();
        fps = GetScreenFps();
    }
    // 14 ms frames: 71 or 72 counted over the first second and a bit.
    EXPECT_GE(fps, 70);
    // 1000 / 14 is 71.4, hence the narrow range.
    EXPECT_LE(fps, 72);
    backend_.SetPresentCostMs(50);
    // 60 frames of 50 ms are three seconds, enough for the earlier 14 ms frames to drop out of the
    // measurement; 1000 / 50 then leaves 20.
    for (int frame = 0; frame < 60; ++frame) {
        Sync();
        fps = GetScreenFps();
    }
    EXPECT_EQ(fps, 20);
}

// 80 frames of 14 ms last 1120 ms, past the first second. Counting each question as a frame would
// give a rate far above 72.
TEST_F(FrameTest, OneFrameCountsOnceHoweverOftenTheRateIsAsked) {
    for (int frame = 0; frame < 80; ++frame) {
        Sync();
        GetScreenFps();
        GetScreenFps();
        GetScreenFps();
    }
    EXPECT_LE(GetScreenFps(), 72);
}

TEST_F(FrameTest, ScreenDrawingLastsOneFrame) {
    GetImage(5, 0, 0, 4, 4, 0);
    SetInk(MakeRgb(1, 2, 3), 0);
    DrawBox(0, 0, 10, 10);
    PasteImage(5, 3, 4, 1);
    ASSERT_EQ(State().drawOps.size(), 2u);
    EXPECT_EQ(State().drawOps[0].color, (std::array<uint8_t, 3>{1, 2, 3}));
    size_t presented = 0;
    // The hook sees the state while the frame is being presented, before the list is emptied;
    // after Sync it would be too late to count.
    backend_.SetFrameHook(
        [&](uint64_t, const engine::State& state) { presented = state.drawOps.size(); });
    Sync();
    EXPECT_EQ(presented, 2u);
    EXPECT_TRUE(State().drawOps.empty());
}

TEST_F(FrameTest, SpritesPersistInCreationOrder) {
    GetImage(9, 0, 0, 2, 2, 0);
    PlaceSprite(14, 0, 0, 9);
    PlaceSprite(2, 5, 5, 9);
    PlaceSprite(14, 7, 7, 9);  // moving keeps its place in the order
    EXPECT_LT(State().sprites.Find(14)->order, State().sprites.Find(2)->order);
    Sync();
    EXPECT_EQ(GetSpriteExist(14), 1);
    DeleteSprite(14);
    EXPECT_EQ(GetSpriteExist(14), 0);
}

TEST_F(FrameTest, BadIdsLeaveAnErrorAndGettersGiveZero) {
    PositionObject(77, 1, 2, 3);
    EXPECT_NE(GetEngineError(), 0);
    EXPECT_EQ(GetObjectPositionX(77), 0.0f);
    EXPECT_EQ(GetImageWidth(3), 0);
    EXPECT_EQ(GetSoundPlaying(4), 0);
    EXPECT_EQ(IsObjectVisible(77), 0);
}

TEST(MathsTest, DegreesAndWrapping) {
    EXPECT_NEAR(Atan2(0, 1), 0, 1e-4);
    EXPECT_NEAR(Atan2(1, 0), 90, 1e-4);
    EXPECT_NEAR(Cos(60), 0.5f, 1e-6);
    EXPECT_NEAR(Sin(30), 0.5f, 1e-6);
    // Wrapping removes whole turns: 725 - 2 * 360 = 5. At most 10000 turns are removed, so 3600005
    // still gives 5, but 3600365 would need 10001 and gives 0.
    const struct {
        float in, out;
    } cases[] = {{0, 0},           {360, 0},     {-90, 270},   {725, 5},
                 {359.5f, 359.5f}, {1e9f, 0},    {3600005, 5}, {-3599995, 5},
                 {3600365, 0},     {-3600005, 0}};  // 10000 turns suffice, 10001 do not
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(WrapAngle(c.in), c.out) << c.in;
}

}  // namespace
