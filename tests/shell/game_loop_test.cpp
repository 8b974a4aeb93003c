#include "shell/game.h"

#include "shell_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

class GameLoopTest : public ShellTest {};

// The whole game on the headless backend: start-up, the load, stage play; the last life is lost
// some frames after the load, and Escape on the game-over screen ends RunGame.
TEST_F(GameLoopTest, GameOverThenEscapeEndsTheGame) {
    ScopedWorkFolder folder;
    testing_support::WritePng("media/gameover.png", 800, 600, 120, 0, 0);
    uint64_t gameOverAt = 0;
    bool drewGameOver = false;
    backend_.SetFrameHook([&](uint64_t frame, const engine::State& state) {
        if (g_SceneState == kSceneStage && g_AssetsLoaded && frame > 520 && gameOverAt == 0) {
            gameOverAt = frame;
            SetScene(kSceneGameOver);
        }
        for (const engine::DrawOp& op : state.drawOps)
            drewGameOver |= op.kind == engine::DrawOp::Kind::kPaste && op.image == 32;
    });
    backend_.SetInputScript([&](engine::InputSnapshot& input, uint64_t, uint32_t) {
        input.keys[1] = gameOverAt != 0 && backend_.FramesPresented() > gameOverAt + 30;
    });
    RunGame();
    EXPECT_EQ(g_SceneState, kSceneQuit);
    EXPECT_TRUE(drewGameOver);
    EXPECT_EQ(IsImageLoaded(32), 0) << "quitting left game over";
    EXPECT_EQ(State().syncRate, 62);
    EXPECT_EQ(State().display.title, "Vantorra体験版");
    EXPECT_FALSE(State().display.escapeEnabled);
    EXPECT_TRUE(State().lights.Find(0)->point);
}

TEST_F(GameLoopTest, ClosingTheWindowEndsTheLoopAtItsNextTest) {
    ScopedWorkFolder folder;
    uint64_t closedAt = 0;
    backend_.SetFrameHook([&](uint64_t frame, const engine::State&) {
        // Closed during the load: the load runs to its end first.
        if (frame == 100) {
            backend_.Close();
            closedAt = frame;
        }
    });
    RunGame();
    EXPECT_EQ(closedAt, 100u);
    EXPECT_EQ(g_AssetsLoaded, 1);
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_GE(backend_.FramesPresented(), 449u);
}

}  // namespace
