/*
 * Checks how DecideEnemyMove steers one enemy per call: it returns 1 when the enemy may walk on
 * and 0 when it must stand, and writes heading, mode and balloon into the enemy's record.
 * Decisions fall at cell centres, and the cell is remembered in decisionCol and decisionRow so
 * that the enemy doesn't decide there again at once; tests set decisionCol to -1 to force a fresh
 * decision on the spot. The heroine in slot 0 supplies position, power and animation, while
 * g_PlayerFacing and g_Invulnerable are shared globals. The last tests cover the helpers for
 * modes, balloons and the cell ahead.
 */
#include <gtest/gtest.h>

#include "stage/actor_anim.h"
#include "stage/enemy_ai.h"
#include "stageplay/play_fixture.h"

namespace {

class EnemyAiTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_EQ(SpawnActor(kActorSylvet, 15, 15, 0), 0);
    }
    static void PutHeroine(float x, float y) {
        g_Actors[0].posX = x;
        g_Actors[0].posY = y;
    }
    // An enemy on (col, row) heading `angle` whose first decision is behind it.
    static int PlaceEnemy(ActorType type, int col, int row, int angle) {
        const int slot = SpawnActor(type, col, row, angle);
        // A fresh enemy spends its first decision on keeping its spawn heading, which would hide
        // the choice that a test wants to see.
        g_Actors[slot].firstDecision = 0;
        return slot;
    }
};

TEST_F(EnemyAiTest, BetweenCentresTheEnemyWalksOnWithItsHeading) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 90);
    // 95.3 is 4.7 units short of the centre at 100: no snap, no decision, and decisionCol keeps
    // its "no cell" value of -1.
    g_Actors[slot].posX = 95.3f;
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].targetAngle, 90);
    EXPECT_FLOAT_EQ(g_Actors[slot].posX, 95.3f);
    EXPECT_EQ(g_Actors[slot].decisionCol, -1);
}

TEST_F(EnemyAiTest, ANearCentreIsSnappedAndDecided) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 90);
    // 0.4 units off is near enough to be pulled onto the centre, after which the cell is recorded
    // as decided.
    g_Actors[slot].posX = 99.6f;
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_FLOAT_EQ(g_Actors[slot].posX, 100.0f);
    EXPECT_EQ(g_Actors[slot].decisionCol, 5);
    EXPECT_EQ(g_Actors[slot].decisionRow, 5);
}

TEST_F(EnemyAiTest, ABlockedEnemyDecidesAgainAboutOnceASecond) {
    // The first call decides and records cell (5, 5). Up to 999 ms later the enemy still counts as
    // having decided here; at 1000 ms a call merely forgets the cell, and the call after that
    // decides anew and restarts the timer.
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 90);
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    backend_.AdvanceMs(999);
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].decisionCol, 5);
    backend_.AdvanceMs(1);
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].decisionCol, -1);
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].decisionCol, 5);
    EXPECT_EQ(g_Actors[slot].decisionTimer.GetElapsed(), 0u);
}

TEST_F(EnemyAiTest, TrappedBuriedOrDuringTheTransformationTheEnemyStands) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 90);
    // The three reasons to stand are tried one at a time, each undone before the next, so that
    // every 0 has a single cause.
    g_Actors[slot].trapped = 1;
    EXPECT_EQ(DecideEnemyMove(slot), 0);
    g_Actors[slot].trapped = 0;
    g_Actors[0].animState = kAnimTransform;
    g_Actors[slot].posX = 95;  // even between centres
    EXPECT_EQ(DecideEnemyMove(slot), 0);
    g_Actors[0].animState = kAnimIdle;
    g_Actors[slot].animState = kAnimDefeated;
    EXPECT_EQ(DecideEnemyMove(slot), 0);
}

TEST_F(EnemyAiTest, WhileTheHeroineIsInvulnerableEnemiesHeadAwayWithoutModeOrBalloon) {
    // Spawned directly instead of through PlaceEnemy, since the test needs firstDecision still set
    // at the end.
    const int slot = SpawnActor(kActorPobbin, 5, 5, 0);
    PutHeroine(160, 100);
    g_Invulnerable = 1;
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    // The heroine is 60 units to the right, so away from her is left, which is angle 90. The spawn
    // heading of 0 moves into prevDirection as kDirUp.
    EXPECT_EQ(g_Actors[slot].targetAngle, 90);
    EXPECT_EQ(g_Actors[slot].direction, kDirLeft);
    EXPECT_EQ(g_Actors[slot].prevDirection, kDirUp);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiNormal);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonNone);
    // The first decision was not used up.
    EXPECT_EQ(g_Actors[slot].firstDecision, 1);
}

TEST_F(EnemyAiTest, TheFirstDecisionKeepsTheSpawnHeading) {
    const int slot = SpawnActor(kActorPobbin, 5, 5, 180);
    // She stands straight up from the enemy, yet it keeps heading down at 180 and uses up its
    // first decision.
    PutHeroine(100, 300);
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].targetAngle, 180);
    EXPECT_EQ(g_Actors[slot].firstDecision, 0);
}

TEST_F(EnemyAiTest, AJustTurnedEnemyWalksOffWithoutDeciding) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 90);
    // The flag is good for one call: it is cleared without recording the cell, so the enemy walks
    // off the centre on its new heading instead of choosing again.
    g_Actors[slot].justTurned = 1;
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].justTurned, 0);
    EXPECT_EQ(g_Actors[slot].decisionCol, -1);
}

TEST_F(EnemyAiTest, AGroupAEnemyChasesWithinSightAndGivesUpBeyond) {
    const int slot = PlaceEnemy(kActorPobbin, 5, 5, 0);
    PutHeroine(160, 100);  // 60 away, sight is 6 cells
    // The first decision just switches the mode. The balloon appears with the second, when the
    // enemy is already chasing, and its heading is then 270, to the right where she stands.
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiChase);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonNone);
    g_Actors[slot].decisionCol = -1;
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonAlert);
    EXPECT_EQ(g_Actors[slot].targetAngle, 270);
    // 200 units off on both axes, well past the six cells, or 120 units, of sight.
    PutHeroine(300, 300);
    g_Actors[slot].decisionCol = -1;
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiNormal);
}

TEST_F(EnemyAiTest, AGroupCEnemyChasesFromBehindTheHeroine) {
    const int slot = PlaceEnemy(kActorLindle, 5, 5, 0);
    // She is five cells up from the enemy. Distance stays the same for both decisions, so her
    // facing alone makes the enemy chase and then give up when she looks down at it.
    PutHeroine(100, 200);
    g_PlayerFacing = 0;  // she faces away from the enemy below her
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiChase);
    g_PlayerFacing = 180;
    g_Actors[slot].decisionCol = -1;
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiNormal);
}

TEST_F(EnemyAiTest, AlertEndsAfterThreeSecondsAndFleeEndsWithThePower) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 0);
    PutHeroine(300, 300);
    // The alert clock starts here: at 2999 ms the mode still holds, at 3000 ms the next decision
    // ends it.
    AlertEnemy(slot);
    backend_.AdvanceMs(2999);
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiAlert);
    backend_.AdvanceMs(1);
    g_Actors[slot].decisionCol = -1;
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiNormal);

    // Flee mode lasts as long as she is powered, so the flag must be set before the decision. When
    // it goes, the enemy falls back to alert and not straight to normal.
    g_Actors[0].powered = 1;
    ScareAllEnemies();
    g_Actors[slot].decisionCol = -1;
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiFlee);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonFlee);
    g_Actors[0].powered = 0;
    g_Actors[slot].decisionCol = -1;
    DecideEnemyMove(slot);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiAlert);
}

TEST_F(EnemyAiTest, AWaitingGroupFEnemyStandsForTheJunctionFrameAndKeepsItsHeading) {
    const int slot = PlaceEnemy(kActorWozzel, 5, 5, 90);
    ASSERT_EQ(g_Actors[slot].aiMode, kAiWait);
    PutHeroine(300, 300);
    // Deciding in wait mode costs one frame of standing. The cell is then recorded, so the second
    // call finds nothing to decide and lets the enemy go on.
    EXPECT_EQ(DecideEnemyMove(slot), 0);
    EXPECT_EQ(g_Actors[slot].targetAngle, 90);
    EXPECT_EQ(DecideEnemyMove(slot), 1);  // the same cell: walks on
}

TEST_F(EnemyAiTest, AGroupFEnemyInNormalWandersThenWaits) {
    const int slot = PlaceEnemy(kActorWozzel, 5, 5, 90);
    g_Actors[slot].aiMode = kAiNormal;
    PutHeroine(300, 300);
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiWait);
}

TEST_F(EnemyAiTest, TheHurryChaserSpeedsUpSixTimesAtMost) {
    const int slot = PlaceEnemy(kActorSlinko, 5, 5, 0);
    // A new chaser is in its appearing animation, during which it stands and would make no
    // decisions.
    g_Actors[slot].animState = kAnimIdle;
    PutHeroine(300, 300);
    // Ten rounds of 15 seconds offer more chances than the six raises allowed, so the speed must
    // stop growing on the way.
    for (int i = 0; i < 10; ++i) {
        backend_.AdvanceMs(15000);
        g_Actors[slot].decisionCol = -1;
        DecideEnemyMove(slot);
    }
    EXPECT_FLOAT_EQ(g_Actors[slot].speed, 1.1000001f);
    // EXPECT_FLOAT_EQ accepts a few units in the last place on either side. This line adds that
    // the speed ends slightly above the double 1.1, not on or below it.
    EXPECT_GT(g_Actors[slot].speed, 1.1);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonNone);
}

TEST_F(EnemyAiTest, TheHurryChaserStandsUntilItsAppearancePassedFrame30) {
    const int slot = SpawnActor(kActorSlinko, 5, 5, 0);
    ASSERT_EQ(g_Actors[slot].animState, kAnimAppear);
    EXPECT_EQ(DecideEnemyMove(slot), 0);
    SetObjectFrame(g_Actors[slot].objectId, 30);
    EXPECT_EQ(DecideEnemyMove(slot), 1);
}

TEST_F(EnemyAiTest, InACorridorAFleeingEnemyKeepsOutOfTheHeroinesCell) {
    // The maze is indexed row first, so this walls off both sides of cell (5, 5) and leaves up and
    // down as the ways out.
    g_Maze[5][4].wall = g_Maze[5][6].wall = 1;
    const int slot = PlaceEnemy(kActorPobbin, 5, 5, 90);
    g_Actors[slot].aiMode = kAiFlee;
    g_Actors[slot].direction = kDirLeft;
    g_Actors[slot].prevDirection = kDirLeft;
    // She is in the cell directly above, which leaves 180, straight down, as the way to flee.
    PutHeroine(100, 120);
    EXPECT_EQ(DecideEnemyMove(slot), 1);
    EXPECT_EQ(g_Actors[slot].targetAngle, 180);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiFlee);
}

TEST_F(EnemyAiTest, SetEnemyAiModeRestartsTheTimerOnlyOnAChange) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 0);
    SetEnemyAiMode(slot, kAiAlert);
    backend_.AdvanceMs(500);
    // Setting the same mode again must not restart its clock, or an enemy alerted over and over
    // would never calm down.
    SetEnemyAiMode(slot, kAiAlert);
    EXPECT_EQ(g_Actors[slot].aiModeTimer.GetElapsed(), 500u);
    SetEnemyAiMode(slot, kAiNormal);
    EXPECT_EQ(g_Actors[slot].aiModeTimer.GetElapsed(), 0u);
}

TEST_F(EnemyAiTest, ScareAllEnemiesSkipsItemsButNotTrappedEnemiesOrTheChaser) {
    const int trapped = PlaceEnemy(kActorTasker, 5, 5, 0);
    g_Actors[trapped].trapped = 1;
    const int chaser = PlaceEnemy(kActorSlinko, 6, 6, 0);
    const int item = SpawnActor(kActorTreasure, 7, 7, 0);
    ScareAllEnemies();
    EXPECT_EQ(g_Actors[trapped].aiMode, kAiFlee);
    EXPECT_EQ(g_Actors[chaser].aiMode, kAiFlee);
    EXPECT_NE(g_Actors[item].aiMode, kAiFlee);
}

TEST_F(EnemyAiTest, BalloonsShowSwapAndHide) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 0);
    g_Actors[slot].animState = kAnimWalk;
    SetActorBalloon(slot, kBalloonAlert);
    // Showing a balloon also clears the animation state, so the walk set above is no longer in
    // force.
    EXPECT_EQ(g_Actors[slot].animState, kAnimNone);
    // The balloon object is picked by actor type, not by slot, and is placed at the enemy's
    // position.
    EXPECT_TRUE(IsObjectVisible(kAlertBalloonBase + kActorTasker));
    EXPECT_FLOAT_EQ(GetObjectPositionX(kAlertBalloonBase + kActorTasker), 100.0f);
    // A made-up phase serves as a mark: restarting the balloon would set it back to 0, as hiding
    // it does below.
    g_Actors[slot].balloonPhase = 12;
    SetActorBalloon(slot, kBalloonAlert);  // the same kind changes nothing
    EXPECT_EQ(g_Actors[slot].balloonPhase, 12);
    SetActorBalloon(slot, kBalloonNone);
    EXPECT_FALSE(IsObjectVisible(kAlertBalloonBase + kActorTasker));
    EXPECT_EQ(g_Actors[slot].balloonPhase, 0);
}

TEST_F(EnemyAiTest, CellAheadTests) {
    const int slot = PlaceEnemy(kActorTasker, 5, 5, 0);
    PutHeroine(100, 120);
    // With kDirNone the check still succeeds for the cell above, the way the enemy's angle of 0
    // points; naming kDirLeft looks at cell (4, 5) instead.
    EXPECT_TRUE(IsPlayerInCellAhead(slot, kDirNone));
    EXPECT_FALSE(IsPlayerInCellAhead(slot, kDirLeft));
    const int other = PlaceEnemy(kActorLindle, 4, 5, 0);
    EXPECT_TRUE(IsFreeActorInCellAhead(slot, kDirLeft));
    // A trapped enemy no longer counts as being in the way.
    g_Actors[other].trapped = 1;
    EXPECT_FALSE(IsFreeActorInCellAhead(slot, kDirLeft));
}

}  // namespace
