/*
 * Checks the step that runs once a stage is cleared: its banner, cheer, HUD, particle wind-down,
 * and the ways out through Escape and confirm. The setup puts the heroine in slot 0 and starts
 * music 1, because the step holds the banner for as long as that music plays. Tests then call
 * RunStageClearStep by hand and move the clock or stop the music themselves, so a frame count and
 * a time can be checked apart.
 */
#include "stageflow_fixture.h"

namespace {

class StageClearTest : public StageFlowTest {
  protected:
    void SetUp() override {
        StageFlowTest::SetUp();
        g_SceneState = kSceneStageClear;
        PlaceActor(0, kActorSylvet, 100, 60).animState = kAnimIdle;
        ShowObject(kHeroineModel);
        MakeMusic(1, 100000);
        PlayMusic(1);
    }
};

TEST_F(StageClearTest, EscapeQuits) {
    backend_.Input().keys[1] = 1;
    RunStageClearStep();
    EXPECT_EQ(g_SceneState, kSceneQuit);
    EXPECT_EQ(g_ClearFrameCount, 0);
}

TEST_F(StageClearTest, BannerStaysFrozenUntilTheClearMusicEnds) {
    LoopSound(4);
    RunStageClearStep();
    EXPECT_TRUE(IsObjectVisible(458));
    EXPECT_FALSE(SoundPlaying(4));
    EXPECT_EQ(g_ClearFrameCount, 1);
    // The banner stands 15 units ahead of the heroine, whom the setup placed at y = 60.
    EXPECT_FLOAT_EQ(Object(458).position.y, 75);
    // With the step above this makes 160 steps, yet the counter holds at 150 until the music
    // stops.
    for (int frame = 1; frame < 160; ++frame)
        RunStageClearStep();
    EXPECT_EQ(g_ClearFrameCount, 150);
    EXPECT_TRUE(IsObjectVisible(458));
    StopMusic(1);
    RunStageClearStep();
    EXPECT_EQ(g_ClearFrameCount, 151);
    EXPECT_FALSE(IsObjectVisible(458));
}

TEST_F(StageClearTest, CheerPlaysOnceAtTheEndOfTheVictoryPose) {
    RunStageClearStep();
    EXPECT_EQ(g_Actors[0].animState, kAnimVictory);
    EXPECT_EQ(g_ClearCheerPlayed, 0);
    SetObjectFrame(kHeroineModel, 75);
    RunStageClearStep();
    EXPECT_EQ(g_ClearCheerPlayed, 1);
    EXPECT_TRUE(SoundPlaying(11));
    const uint32_t startedAt = State().sounds.Find(11)->startedAt;
    // Time has to move on here, or a cheer started a second time would carry the same start time
    // and go unnoticed.
    backend_.AdvanceMs(100);
    RunStageClearStep();
    EXPECT_EQ(State().sounds.Find(11)->startedAt, startedAt);
}

TEST_F(StageClearTest, HudIsDrawnEveryFrame) {
    RunStageClearStep();
    const std::vector<Paste> pastes = Pastes();
    ASSERT_EQ(pastes.size(), 1u + 7 + 4 + 2 + 2);
    EXPECT_EQ(pastes[0], (Paste{17, 0, 0, true}));
}

TEST_F(StageClearTest, ConfirmStartsTheSameStageAgainWithScoreAndLives) {
    g_StageIndex = 9;
    g_Score = 2920;
    g_Lives = 4;
    const uint64_t base = backend_.InputPolls();
    // Escape, button A and Space are read first: Space is down for that read only.
    backend_.SetInputScript([base](engine::InputSnapshot& input, uint64_t poll, uint32_t) {
        input.keys[57] = poll < base + 3;
    });
    RunStageClearStep();
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(g_StageIndex, 9);
    EXPECT_EQ(g_Score, 2920);
    EXPECT_EQ(g_Lives, 4);
    // MakeMusic gives no path, so a playing entry with an empty path would be the clear music
    // still running.
    EXPECT_FALSE(State().music.Find(1) != nullptr && State().music.Find(1)->path.empty() &&
                 State().music.Find(1)->playing)
        << "the clear music was stopped";
    EXPECT_FALSE(IsObjectVisible(458)) << "the stage start hides the banner before any frame";
    EXPECT_EQ(g_ClearCheerPlayed, 0);
    EXPECT_EQ(g_Actors[0].active, 1);
}

struct WindDownCase {
    uint32_t powerMs;
    bool exists;
    int life;
};

TEST_F(StageClearTest, ParticlesWindDownSoonerThanInPlay) {
    // The rows sit on both sides of each limit: life and emissions drop to 0 from 1500 ms on, and
    // the emitter is gone once 2000 ms are passed.
    const WindDownCase cases[] = {
        {1499, true, 50}, {1500, true, 0}, {2000, true, 0}, {2001, false, 0}};
    for (const WindDownCase& c : cases) {
        CreateParticles(1, 15, 100, 3);
        SetParticleLife(1, 50);
        SetParticleEmissions(1, 30);
        g_PowerTimer.Reset();
        backend_.AdvanceMs(c.powerMs);
        g_ClearFrameCount = 151;
        RunStageClearStep();
        const engine::Emitter* emitter = State().emitters.Find(1);
        ASSERT_EQ(emitter != nullptr, c.exists) << c.powerMs;
        if (emitter != nullptr) {
            EXPECT_EQ(emitter->life, c.life) << c.powerMs;
            EXPECT_EQ(emitter->emissions, c.life == 0 ? 0 : 30);
        }
    }
}

}  // namespace
