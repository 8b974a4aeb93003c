#include <gtest/gtest.h>

#include <set>

#include "core/model_worker.h"
#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "shell/assets.h"
#include "shell/game.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/actors.h"
#include "support/damaged_models.h"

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

// The game in a copy of the build folder whose heroine model and one enemy's model are damaged:
// the worker that parses models dies on the heroine (the library aborts), the enemy's is refused,
// and the load goes on to stage play with those two slots empty.
TEST_F(WholeGameTest, DamagedHeroineAndEnemyModelsLeaveTheirSlotsEmptyAndPlayStarts) {
    namespace fs = std::filesystem;
    const fs::path build = fs::current_path();
    testing_support::ScopedWorkFolder folder;
    testing_support::MirrorFolder(build / "media", "media");
    for (const char* tuning : {"speed.txt", "particle.txt"})
        fs::create_symlink(build / tuning, tuning);
    using testing_support::ModelDamageNamed;
    testing_support::DamageMirroredModel("media/Sylvetノーマル/ノーマル.x",
                                         ModelDamageNamed("face of 0 indices"));
    testing_support::DamageMirroredModel("media/Pobbin/Pobbin走りはまりA00L.x",
                                         ModelDamageNamed("absurd vertex count"));

    engine::StopModelWorker();
    const uint64_t starts = engine::ModelWorkerStarts();
    RunFor(30);
    EXPECT_EQ(engine::ModelWorkerStarts(), starts + 2) << "the first worker, and one after her";
    EXPECT_EQ(IsObjectLoaded(2), 0) << "the heroine's model";
    EXPECT_EQ(IsObjectLoaded(4), 0) << "the enemy's model";
    int loaded = 0;
    for (int i = 0; i < g_AssetQueueCount; ++i)
        loaded += g_AssetQueue[i].kind == kAssetObject && IsObjectLoaded(g_AssetQueue[i].slot);
    EXPECT_GT(loaded, 300) << "every other model";
    EXPECT_EQ(IsObjectLoaded(3), 1) << "her powered form";
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(framesOfPlay_, 30u);
    EXPECT_TRUE(pasted_.count(17)) << "the HUD frame is drawn";
}

}  // namespace
