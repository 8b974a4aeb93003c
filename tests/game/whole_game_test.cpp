#include <gtest/gtest.h>

#include <set>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "shell/assets.h"
#include "shell/game.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/actors.h"

namespace {

// Runs RunGame in the build folder (the game's working folder, with media/ and the tuning files)
// until `framesOfPlay` frames of stage play have been presented, then closes the window.
class WholeGameTest : public ::testing::Test {
  protected:
    void RunFor(uint64_t framesOfPlay) {
        engine::ResetEngine(&backend_);
        g_AssetsLoaded = 0;
        g_SceneState = kSceneNone;
        backend_.SetFrameHook([&](uint64_t, const engine::State& state) {
            if (g_SceneState != kSceneStage) return;
            ++framesOfPlay_;
            for (const engine::DrawOp& op : state.drawOps)
                pasted_.insert(op.image);
            if (framesOfPlay_ >= framesOfPlay) backend_.Close();
        });
        RunGame();
    }
    engine::HeadlessBackend backend_;
    uint64_t framesOfPlay_ = 0;
    std::set<int> pasted_;
};

TEST_F(WholeGameTest, TheLoadFillsEveryQueuedSlotAndStagePlayStartsAtTheTenthStage) {
    RunFor(300);
    ASSERT_EQ(g_AssetQueueCount, 449);
    for (int i = 0; i < g_AssetQueueCount; ++i) {
        const AssetQueueEntry& entry = g_AssetQueue[i];
        switch (entry.kind) {
            case kAssetObject:
                EXPECT_EQ(IsObjectLoaded(entry.slot), 1) << entry.path;
                break;
            case kAssetImage:
                EXPECT_EQ(IsImageLoaded(entry.slot), 1) << entry.path;
                break;
            case kAssetSound:
                EXPECT_EQ(GetSoundExist(entry.slot), 1) << entry.path;
                break;
            default:
                ADD_FAILURE() << "unexpected kind for " << entry.path;
        }
    }
    for (int digit = 0; digit < 10; ++digit) {
        EXPECT_EQ(GetImageWidth(3 + digit), 24);
        EXPECT_EQ(GetImageWidth(22 + digit), 15);
    }
    EXPECT_EQ(g_StageIndex, 9);
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(g_Actors[0].active, 1) << "the heroine is in play";
    EXPECT_EQ(GetMusicPlaying(1), 1) << "the stage music loops";
    EXPECT_TRUE(pasted_.count(17)) << "the HUD frame is drawn";
    EXPECT_TRUE(pasted_.count(18 + 9 / 5)) << "the world picture of stage #10";
}

}  // namespace
