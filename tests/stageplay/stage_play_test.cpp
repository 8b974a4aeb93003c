// The actor loop inside the real stage step: stage "#10" started without its entry scenes, the
// READY banner waited out, then scripted input; the end states are compared exactly.
#include <gtest/gtest.h>

#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/collisions.h"
#include "stage/stage_flow.h"
#include "stage/stage_tables.h"
#include "stageplay/play_fixture.h"

namespace {

constexpr int kTenthStage = 9;

class StagePlayTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        for (int id = 1; id <= 458; ++id) {
            if (engine::GetState().objects.Find(id) == nullptr) MakeHiddenBox(id);
        }
        ParseStageTables();
        g_SceneState = kSceneStage;
        g_StageIndex = kTenthStage;
        g_QuickRestart = 1;
        StartStage();
    }

    static void RunSteps(int frames) {
        for (int i = 0; i < frames; ++i) {
            RunStageStep();
            Sync();
        }
    }
    static int StartCol() { return g_StagePlayerStart[kTenthStage][0]; }
    static int StartRow() { return g_StagePlayerStart[kTenthStage][1]; }
};

TEST_F(StagePlayTest, NothingMovesDuringReadyThenTheHeroineDigsInFrontOfHer) {
    ASSERT_EQ(g_Actors[0].active, 1);
    float startSum[kActorSlots];
    for (int slot = 0; slot < kActorSlots; ++slot)
        startSum[slot] = g_Actors[slot].posX + g_Actors[slot].posY;
    Hold(kSpaceKey);
    RunSteps(150);
    for (int slot = 0; slot < kActorSlots; ++slot)
        EXPECT_FLOAT_EQ(g_Actors[slot].posX + g_Actors[slot].posY, startSum[slot]) << slot;
    EXPECT_EQ(CountActiveHoles(), 0);

    // She faces heading 0 at the start: the cell ahead is one row up.
    const int col = StartCol();
    const int row = StartRow() + 1;
    ASSERT_EQ(g_Maze[row][col].wall, 0) << "the start cell of #10 has an open cell above";
    RunSteps(60);
    ASSERT_EQ(g_Maze[row][col].hasHole, 1);
    EXPECT_EQ(CountActiveHoles(), 1);
    EXPECT_FLOAT_EQ(g_Actors[0].posX, static_cast<float>(col * kCellSize));
    EXPECT_FLOAT_EQ(g_Actors[0].posY, static_cast<float>(StartRow() * kCellSize));
    // Some enemy has walked since READY ended.
    bool moved = false;
    for (int slot = 1; slot < kActorSlots; ++slot) {
        if (g_Actors[slot].active == 0) continue;
        moved = moved || g_Actors[slot].posX + g_Actors[slot].posY != startSum[slot];
    }
    EXPECT_TRUE(moved);
}

}  // namespace
