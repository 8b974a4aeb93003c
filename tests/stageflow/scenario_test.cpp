// Whole-stage scenarios: RunGame on the headless backend starts stage "#10" with its real entry
// scenes and plays it under scripted input, with one-triangle models in every model slot so that
// animations run (the media set itself is not needed).
#include <algorithm>
#include <string>

#include "shell/assets.h"
#include "shell/game.h"
#include "stageflow_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

constexpr int kEscape = 1;
constexpr int kSpace = 57;

class ScenarioTest : public StageFlowTest {
  protected:
    void SetUp() override {
        StageFlowTest::SetUp();
        engine::PinScreenFps(-1);
        WriteModelFiles();
        engine::ResetEngine(&backend_);  // RunGame loads and makes every resource itself
        g_SceneState = kSceneNone;
        g_AssetsLoaded = 0;
        g_AssetQueueCount = 0;
        g_AfterGameOver = 0;
    }

    // A triangle model under the name of every model in the asset queue.
    static void WriteModelFiles() {
        ResetAssetQueue();
        QueueStageAssets();
        for (int i = 0; i < g_AssetQueueCount; ++i) {
            if (g_AssetQueue[i].kind != kAssetObject) continue;
            std::string path = std::string("media/") + g_AssetQueue[i].path;
            std::replace(path.begin(), path.end(), '\\', '/');
            testing_support::WriteTriangleModel(path);
        }
        g_AssetQueueCount = 0;
    }

    static bool InPlay() { return g_SceneState == kSceneStage && g_ReadyFrames > 150; }

    static void RemoveAllEnemies() {
        for (int slot = 1; slot < kActorSlots; ++slot) {
            if (g_Actors[slot].active && !IsItemType(g_Actors[slot].type)) RemoveActor(slot);
        }
    }

    ScopedWorkFolder folder_;
};

// The cheer, a sound file named with an mp3 ending.
void WriteCheer() {
    testing_support::WriteWav("media/やったー.mp3", 400);
}

// The stage starts with its entry scenes, READY freezes everything for 150 frames, and Escape
// after 100 frames of play ends the game.
TEST_F(ScenarioTest, TenthStageFromStartUpToEscape) {
    int playFrames = 0;
    uint32_t playStartedAt = 0;
    std::vector<float> heroineAtReadyEnd;
    backend_.SetFrameHook([&](uint64_t, const engine::State&) {
        if (!InPlay()) return;
        if (playFrames == 0) playStartedAt = backend_.NowMs();
        ++playFrames;
    });
    backend_.SetInputScript([&](engine::InputSnapshot& input, uint64_t, uint32_t) {
        input.keys[kEscape] = playFrames >= 100;
    });
    RunGame();

    EXPECT_EQ(g_SceneState, kSceneQuit);
    EXPECT_EQ(g_StageIndex, 9);
    EXPECT_EQ(g_Score, 0);
    EXPECT_EQ(g_Lives, 3);
    EXPECT_EQ(g_NextExtraLife, 5000);
    EXPECT_EQ(g_ReadyFrames, 151);
    EXPECT_EQ(playFrames, 100);
    EXPECT_EQ(g_TimedItemIndex, 0) << "no power-up before 30 s";
    EXPECT_EQ(g_SlinkoCount, 0);
    // The READY banner went 14 ms before the first frame of play was shown; 100 frames of play
    // and the frame of the Escape step followed, 14 ms each.
    EXPECT_EQ(g_StageTimer.GetElapsed(), 101u * 14u);
    EXPECT_EQ(backend_.NowMs() - playStartedAt, 100u * 14u);
    EXPECT_EQ(g_PobbinCount + g_TaskerCount + g_LindleCount + g_RazzekCount + g_WozzelCount +
                  g_HemsbyCount,
              7);
    EXPECT_NE(g_SaveRecord.unlockedStageMask & GetStageUnlockBit(9), 0u);
}

// Play until the enemies are gone (taken off the field by the script), the clear adds its bonus,
// the clear scene plays its banner and cheer, Space starts the same stage again with the score
// kept, and Escape during the second READY ends the game.
TEST_F(ScenarioTest, ClearBonusThenTheSameStageAgain) {
    enum class Phase { kPlay, kClear, kReplay } phase = Phase::kPlay;
    int playFrames = 0;
    int clearFrames = 0;
    uint32_t stageTimeAtClear = 0;
    uint64_t spacePollsFrom = 0;
    bool cheerHeard = false;
    WriteCheer();
    backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
        if (phase == Phase::kPlay && InPlay() && ++playFrames == 200) {
            RemoveAllEnemies();
            stageTimeAtClear = g_StageTimer.GetElapsed();
        }
        if (phase == Phase::kPlay && g_SceneState == kSceneStageClear) phase = Phase::kClear;
        if (phase == Phase::kClear) {
            ++clearFrames;
            const engine::Playback* cheer = state.sounds.Find(11);
            cheerHeard = cheerHeard || (cheer != nullptr && cheer->playing);
        }
    });
    backend_.SetInputScript([&](engine::InputSnapshot& input, uint64_t poll, uint32_t) {
        if (phase == Phase::kClear && clearFrames >= 240 && spacePollsFrom == 0)
            spacePollsFrom = poll;
        // The clear step reads Escape, button A and Space: Space is down for that one read.
        input.keys[kSpace] =
            spacePollsFrom != 0 && poll >= spacePollsFrom && poll < spacePollsFrom + 3;
        if (spacePollsFrom != 0 && poll >= spacePollsFrom + 3 && g_SceneState == kSceneStage)
            phase = Phase::kReplay;
        input.keys[kEscape] = phase == Phase::kReplay && g_ReadyFrames >= 10;
    });
    RunGame();

    ASSERT_EQ(phase, Phase::kReplay);
    EXPECT_EQ(g_SceneState, kSceneQuit);
    // The enemies went as the 200th frame of play was shown; the next step paused the stage
    // time at that value for the bonus.
    EXPECT_EQ(stageTimeAtClear, 200u * 14u);
    const int secondsLeft = (180000 - static_cast<int>(stageTimeAtClear)) / 1000;
    EXPECT_EQ(g_LastClearBonus, secondsLeft * 10 + 200 + 500);
    EXPECT_EQ(g_Score, g_LastClearBonus);
    EXPECT_EQ(g_Lives, 3);
    EXPECT_EQ(g_StageIndex, 9);
    EXPECT_EQ(g_ContinueStage, 10);
    EXPECT_EQ(g_ClearFrameCount, 151) << "no clear music: the banner went at frame 150";
    EXPECT_EQ(g_ClearCheerPlayed, 1);
    EXPECT_TRUE(cheerHeard);
    EXPECT_EQ(g_QuickRestart, 0) << "the replay played its entry scenes";
    EXPECT_EQ(g_ReadyFrames, 10);
    EXPECT_EQ(g_PobbinCount + g_TaskerCount + g_LindleCount + g_RazzekCount + g_WozzelCount +
                  g_HemsbyCount,
              7)
        << "every enemy back";
}

}  // namespace

namespace {

// Standing still, the heroine is caught again and again: each death takes a life, she comes
// back 2 s after the hit, and the last life fades the light out into game over, from which
// Escape ends the game.
TEST_F(ScenarioTest, StandingStillLosesEveryLifeIntoGameOver) {
    int gameOverFrames = 0;
    uint64_t frames = 0;
    int respawns = 0;
    bool wasActive = true;
    backend_.SetFrameHook([&](uint64_t, const engine::State&) {
        ++frames;
        if (g_SceneState == kSceneGameOver) ++gameOverFrames;
        if (g_SceneState == kSceneStage && g_AssetsLoaded) {
            if (!wasActive && g_Actors[0].active) ++respawns;
            wasActive = g_Actors[0].active != 0;
        }
        if (frames > 60000) backend_.Close();  // a safety net: about 14 minutes of play
    });
    backend_.SetInputScript([&](engine::InputSnapshot& input, uint64_t, uint32_t) {
        input.keys[kEscape] = gameOverFrames >= 10;
    });
    RunGame();
    ASSERT_LE(frames, 60000u) << "the heroine was never caught three times";
    EXPECT_EQ(g_SceneState, kSceneQuit);
    EXPECT_EQ(g_Lives, 0);
    EXPECT_EQ(g_Score, 0);
    EXPECT_EQ(g_ContinueStage, 9);
    EXPECT_EQ(g_AfterGameOver, 1);
    EXPECT_EQ(State().ambientLevel, 0) << "the fade before game over";
    EXPECT_EQ(respawns, 2) << "two lives lost before the last";
    EXPECT_EQ(g_QuickRestart, 0);
    // Where and when the enemies catch her follows from their decisions and the seeded random
    // numbers (RunGame seeds from the virtual clock): a change to the steering moves these.
    EXPECT_EQ(g_Actors[0].lastHitByType, kActorPobbin);
    EXPECT_EQ(g_DeathTime, 111595);
    EXPECT_EQ(frames, 5199u);
}

}  // namespace
