// Scripted play on the headless engine: the actor loop and the hole animation run frame by frame
// with held keys, and the end states are compared exactly.
#include <gtest/gtest.h>

#include "stage/actor_anim.h"
#include "stage/collisions.h"
#include "stage/enemy_modes.h"
#include "stageplay/play_fixture.h"

namespace {

class ScenarioTest : public PlayFixture {
  protected:
    static ActorRecord& heroine() { return g_Actors[0]; }
    static bool HasHole(int col, int row) { return g_Maze[row][col].hasHole != 0; }
    static const HoleRecord& HoleAt(int col, int row) {
        return g_Holes[g_Maze[row][col].holeIndex];
    }
};

TEST_F(ScenarioTest, DiggingDeepeningAndFillingAHole) {
    ASSERT_EQ(SpawnActor(kActorSylvet, 5, 5, 0), 0);
    Hold(kSpaceKey);
    // The dig animation runs frames 35 to 55 at 0.4 a frame; the hole opens when it rests.
    const int toDig = RunUntil([] { return HasHole(5, 6); }, 200);
    EXPECT_EQ(toDig, 51);
    EXPECT_EQ(HoleAt(5, 6).depth, 0);
    EXPECT_EQ(heroine().animState, kAnimDig);

    const int start = GetTimer();
    RunUntil([] { return HoleAt(5, 6).depth == 5; }, 400);
    // The dig start counts as the first action: the first deepening comes at once, then one
    // every 400 ms.
    EXPECT_GE(GetTimer() - start, 4 * 400);
    EXPECT_LT(GetTimer() - start, 4 * 400 + 5 * 14);
    EXPECT_EQ(g_DigButtonLatch, 0);
    RunFrames(100);  // held on: a depth-5 hole is not filled without a new press
    EXPECT_EQ(HoleAt(5, 6).depth, 5);

    ReleaseAll();
    RunFrame();
    EXPECT_EQ(g_DigButtonLatch, 1);
    EXPECT_EQ(heroine().animState, kAnimIdle);

    Hold(kSpaceKey);
    RunUntil([] { return HoleAt(5, 6).depth == 4; }, 200);
    EXPECT_EQ(HoleAt(5, 6).filling, 1);
    EXPECT_EQ(g_WorkingOnHole, 1);
    RunUntil([] { return !HasHole(5, 6); }, 400);
    EXPECT_EQ(g_DigButtonLatch, 0);
    EXPECT_EQ(CountActiveHoles(), 0);
    // Still held: the closing fill does not dig again.
    RunFrames(100);
    EXPECT_FALSE(HasHole(5, 6));

    ReleaseAll();
    RunFrames(20);
    EXPECT_FALSE(IsObjectVisible(kHoleModelBase));
    EXPECT_EQ(heroine().animState, kAnimIdle);
    EXPECT_FLOAT_EQ(heroine().posX, 100.0f);
    EXPECT_FLOAT_EQ(heroine().posY, 100.0f);
    EXPECT_EQ(g_CaptureCount, 0);
    EXPECT_EQ(g_WorkingOnHole, 0);
}

TEST_F(ScenarioTest, DigAtAWallOrWhileWalkingDoesNothing) {
    ASSERT_EQ(SpawnActor(kActorSylvet, 5, 5, 0), 0);
    g_Maze[6][5].wall = 1;
    Hold(kSpaceKey);
    RunFrames(100);
    EXPECT_EQ(CountActiveHoles(), 0);
    EXPECT_NE(heroine().animState, kAnimDig);
    g_Maze[6][5].wall = 0;
    g_Maze[7][5].wall = 1;
    Hold(kUpKey);
    RunFrames(100);
    EXPECT_EQ(CountActiveHoles(), 0);
    EXPECT_FLOAT_EQ(heroine().posY, 120.0f);
    EXPECT_EQ(g_DigButtonLatch, 1);
}

TEST_F(ScenarioTest, AnEnemyWalksIntoAHoleAndIsBuried) {
    BuildColumnCorridor(5);
    ASSERT_EQ(SpawnActor(kActorSylvet, 5, 2, 0), 0);
    const int enemy = SpawnActor(kActorPobbin, 5, 10, 180);
    ASSERT_EQ(enemy, 1);
    Hold(kSpaceKey);
    RunUntil([] { return HasHole(5, 3) && HoleAt(5, 3).depth == 5; }, 400);
    ReleaseAll();
    const int toTrap = RunUntil([enemy] { return g_Actors[enemy].trapped != 0; }, 2000);
    ASSERT_LT(toTrap, 2000);
    EXPECT_FLOAT_EQ(g_Actors[enemy].posX, 100.0f);
    EXPECT_FLOAT_EQ(g_Actors[enemy].posY, 60.0f);
    EXPECT_EQ(HoleAt(5, 3).occupant, enemy);
    EXPECT_EQ(HoleAt(5, 3).depthAtTrap, 5);
    EXPECT_EQ(g_Actors[enemy].animState, kAnimTrapped);

    Hold(kSpaceKey);
    RunUntil([] { return HoleAt(5, 3).depth == 4; }, 200);
    EXPECT_FLOAT_EQ(Object(g_Actors[enemy].objectId).scale.x, 80.0f);
    const int frames = RunUntil([] { return g_CaptureCount == 1; }, 1000);
    ASSERT_LT(frames, 1000);
    // Buried and removed in the same frame: the loop reaches its slot after the heroine's.
    EXPECT_EQ(g_Actors[enemy].active, 0);
    EXPECT_EQ(g_PobbinCount, 0);
    EXPECT_FALSE(HasHole(5, 3));
    EXPECT_EQ(IsStageCleared(), 0);  // she is still in her dig animation
    ReleaseAll();
    RunFrame();
    EXPECT_EQ(IsStageCleared(), 1);
    EXPECT_EQ(heroine().hitPoints, 1);
    EXPECT_EQ(g_Lives, 3);
}

TEST_F(ScenarioTest, AnEnemyClimbsOutWhenTheHoleIsLeftAlone) {
    BuildColumnCorridor(5);
    ASSERT_EQ(SpawnActor(kActorSylvet, 5, 2, 0), 0);
    const int enemy = SpawnActor(kActorPobbin, 5, 6, 180);
    Hold(kSpaceKey);
    RunUntil([] { return HasHole(5, 3) && HoleAt(5, 3).depth == 1; }, 400);
    ReleaseAll();
    RunUntil([enemy] { return g_Actors[enemy].trapped != 0; }, 2000);
    ASSERT_EQ(g_Actors[enemy].trapped, 1);
    const int trappedAt = GetTimer();
    RunUntil([enemy] { return g_Actors[enemy].trapped == 0; }, 1000);
    // Depth 1 gives 2400 ms.
    EXPECT_GE(GetTimer() - trappedAt, 2400);
    EXPECT_LT(GetTimer() - trappedAt, 2400 + 15);
    EXPECT_EQ(g_Actors[enemy].aiMode, kAiAlert);
    EXPECT_FALSE(HasHole(5, 3));
}

TEST_F(ScenarioTest, ThePowerUpMakesHerTouchRemoveAnEnemy) {
    BuildColumnCorridor(5);
    ASSERT_EQ(SpawnActor(kActorSylvet, 5, 2, 0), 0);
    const int item = SpawnActor(kActorPowerUp, 5, 4, 0);
    const int enemy = SpawnActor(kActorPobbin, 5, 12, 180);
    Hold(kUpKey);
    RunUntil([] { return heroine().animState == kAnimTransform; }, 200);
    ASSERT_EQ(heroine().animState, kAnimTransform);
    EXPECT_EQ(g_Actors[item].active, 0);

    // The two models take turns every 5 frames while the enemies stand.
    const float enemyY = g_Actors[enemy].posY;
    int switches = 0;
    int shown = IsObjectVisible(kHeroinePoweredModel);
    RunUntil(
        [&] {
            const int now = IsObjectVisible(kHeroinePoweredModel);
            if (now != shown) ++switches;
            shown = now;
            if (heroine().animState == kAnimTransform) {
                EXPECT_FLOAT_EQ(g_Actors[enemy].posY, enemyY);
            }
            return heroine().powered != 0;
        },
        300);
    EXPECT_GE(switches, 19);
    EXPECT_EQ(heroine().objectId, kHeroinePoweredModel);
    EXPECT_EQ(heroine().animState, kAnimIdle);
    EXPECT_TRUE(IsObjectVisible(kHeroinePoweredModel));
    EXPECT_FALSE(IsObjectVisible(kHeroineModel));
    EXPECT_FLOAT_EQ(heroine().posY, 80.0f);
    EXPECT_EQ(g_Actors[enemy].aiMode, kAiFlee);

    RunUntil([enemy] { return g_Actors[enemy].active == 0; }, 1000);
    EXPECT_EQ(g_Actors[enemy].active, 0);
    EXPECT_EQ(g_PobbinCount, 0);
    EXPECT_EQ(heroine().hitPoints, 1);
    EXPECT_EQ(heroine().powered, 1);
    EXPECT_EQ(g_Lives, 3);
    EXPECT_EQ(g_CaptureCount, 0);
    EXPECT_EQ(IsStageCleared(), 1);
}

TEST_F(ScenarioTest, AnUnpoweredTouchKillsHerAndTheLoopHandsOverTheDeath) {
    BuildColumnCorridor(5);
    ASSERT_EQ(SpawnActor(kActorSylvet, 5, 2, 0), 0);
    const int enemy = SpawnActor(kActorPobbin, 5, 6, 180);
    const int frames = RunUntil([] { return heroine().animState == kAnimDefeated; }, 1000);
    ASSERT_LT(frames, 1000);
    EXPECT_EQ(g_Lives, 2);
    EXPECT_EQ(heroine().lastHitByType, kActorPobbin);
    EXPECT_EQ(g_Actors[enemy].active, 1);
    // Her input is ignored while she falls; once the death animation has reached its last frame
    // the follow-up takes her off the field and the enemies go on.
    Hold(kSpaceKey);
    const int toRemoval = RunUntil([] { return heroine().active == 0; }, 200);
    EXPECT_EQ(toRemoval, 23);
    EXPECT_EQ(CountActiveHoles(), 0);
    const float enemyY = g_Actors[enemy].posY;
    RunFrames(30);
    EXPECT_NE(g_Actors[enemy].posY, enemyY);
}

}  // namespace
