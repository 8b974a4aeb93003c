/*
 * Runs a Stopwatch on the headless backend's clock, which moves here by AdvanceMs, so the expected
 * times are exact.
 */
#include "shell/stopwatch.h"

#include "shell_fixture.h"

namespace {

class StopwatchTest : public ShellTest {};

TEST_F(StopwatchTest, ElapsedCountsFromTheResetAndLeavesOutPauses) {
    Stopwatch watch;
    EXPECT_EQ(watch.GetElapsed(), static_cast<uint32_t>(GetTimer())) << "cleared: the timer itself";
    watch.Reset();
    EXPECT_EQ(watch.GetElapsed(), 0u);
    backend_.AdvanceMs(300);
    watch.SetPaused(true);
    watch.SetPaused(true);  // twice is the same as once
    backend_.AdvanceMs(5000);
    // The 5000 ms fall inside the pause and are left out; the 200 ms after it make 300 + 200 =
    // 500.
    EXPECT_EQ(watch.GetElapsed(), 300u);
    watch.SetPaused(false);
    backend_.AdvanceMs(200);
    EXPECT_EQ(watch.GetElapsed(), 500u);
}

TEST_F(StopwatchTest, ResetWhilePausedRunsAgainFromTheReset) {
    Stopwatch watch;
    watch.Reset();
    backend_.AdvanceMs(100);
    watch.SetPaused(true);
    backend_.AdvanceMs(1000);
    watch.Reset();
    EXPECT_EQ(watch.paused, 0);
    EXPECT_EQ(watch.GetElapsed(), 0u);
    backend_.AdvanceMs(250);
    EXPECT_EQ(watch.GetElapsed(), 250u);
}

TEST(StopwatchWrapTest, DifferencesSurviveTheTimerWrapping) {
    // Starts 0x100 ms before the 32-bit timer wraps. After 0x200 ms it reads 0x100, and the
    // unsigned difference 0x100 - 0xFFFFFF00 is still 0x200.
    engine::HeadlessBackend backend(0xFFFFFF00u);
    engine::ResetEngine(&backend);
    Stopwatch watch;
    watch.Reset();
    backend.AdvanceMs(0x200);
    EXPECT_EQ(watch.GetElapsed(), 0x200u);
    watch.SetPaused(true);
    backend.AdvanceMs(5000);
    watch.SetPaused(false);
    backend.AdvanceMs(10);
    EXPECT_EQ(watch.GetElapsed(), 0x20Au);
}

}  // namespace
