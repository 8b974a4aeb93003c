/*
 * Checks what ResolveActorCollisions does for one actor slot: contact with the heroine, picking up
 * items, falling into a hole and climbing out again. The fixture puts the heroine in slot 0 at
 * (100, 100); a typical test then places another actor, calls the resolver for that slot and reads
 * the outcome from the shared globals such as g_Actors, g_Holes and g_Maze. Time passes where a
 * test advances the backend clock, which is how the death time, power time and escape time are
 * pinned down. The escape-time table and the ignored-type check work on plain function results and
 * need no play state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "shell/save_data.h"
#include "stage/actor_anim.h"
#include "stage/collisions.h"
#include "stage/enemy_modes.h"
#include "stageplay/play_fixture.h"

namespace {

class CollisionsTest : public PlayFixture {
  protected:
    // The heroine must be spawned first, because heroine() reads slot 0. Cells are 20 units wide,
    // so cell (5, 5) puts her at (100, 100), the point the distances in the tests are measured
    // from.
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_EQ(SpawnActor(kActorSylvet, 5, 5, 0), 0);
    }
    static ActorRecord& heroine() { return g_Actors[0]; }
    // An enemy placed at (x, y) by hand.
    static int PlaceEnemy(ActorType type, float x, float y) {
        const int slot = SpawnActor(type, 0, 0, 0);
        g_Actors[slot].posX = x;
        g_Actors[slot].posY = y;
        return slot;
    }
};

TEST_F(CollisionsTest, TheHeroineHerselfHasNothingToResolve) {
    ResolveActorCollisions(0);
    EXPECT_EQ(heroine().hitPoints, 1);
}

TEST_F(CollisionsTest, AnEnemyWithinFiveUnitsKillsTheUnpoweredHeroine) {
    // Offsets of 3 and 4 make a straight-line distance of exactly 5, so the limit itself still
    // counts as contact.
    const int slot = PlaceEnemy(kActorTasker, 103, 104);
    // Silence first, so that sound 12 can only come from the hit, and move the clock so that the
    // death time differs from a stamp made during set-up.
    StopAllSounds();
    backend_.AdvanceMs(500);
    ResolveActorCollisions(slot);
    EXPECT_EQ(heroine().hitPoints, 0);
    EXPECT_EQ(heroine().lastHitByType, kActorTasker);
    EXPECT_EQ(g_Lives, 2);
    EXPECT_EQ(g_DeathTime, GetTimer());
    EXPECT_EQ(heroine().animState, kAnimDefeated);
    EXPECT_TRUE(IsPlaying(12));
    // Dead already: no second hit.
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Lives, 2);
}

TEST_F(CollisionsTest, AnEnemyJustOutsideFiveUnitsDoesNothing) {
    // 5.1 units away on one axis, just past the limit that the previous test meets exactly.
    const int slot = PlaceEnemy(kActorTasker, 105.1f, 100);
    ResolveActorCollisions(slot);
    EXPECT_EQ(heroine().hitPoints, 1);
}

TEST_F(CollisionsTest, NoContactWhileInvulnerable) {
    g_Invulnerable = 1;
    // Both actors stand right on the heroine, so distance can't be what spares her or leaves the
    // item lying.
    const int enemy = PlaceEnemy(kActorTasker, 100, 100);
    const int item = SpawnActor(kActorTreasure, 5, 5, 0);
    ResolveActorCollisions(enemy);
    ResolveActorCollisions(item);
    EXPECT_EQ(heroine().hitPoints, 1);
    EXPECT_EQ(g_Actors[item].active, 1);
}

TEST_F(CollisionsTest, ThePoweredHeroineCatchesFromTenUnits) {
    heroine().powered = 1;
    // Nine units is too far for the unpowered contact of five but inside the powered reach of ten.
    const int slot = PlaceEnemy(kActorTasker, 109, 100);
    ASSERT_EQ(g_TaskerCount, 1);
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Actors[slot].active, 0);
    EXPECT_EQ(g_TaskerCount, 0);
    EXPECT_EQ(heroine().hitPoints, 1);
    EXPECT_EQ(heroine().animState, kAnimIdle);
    // A catch by touch lowers the type's own count but leaves g_CaptureCount alone; burying an
    // enemy in a hole is what raises that one.
    EXPECT_EQ(g_CaptureCount, 0);
}

TEST_F(CollisionsTest, TheHurryChaserKillsEvenThePoweredHeroine) {
    heroine().powered = 1;
    // Eight units is beyond the unpowered five, so this also shows the wider reach working against
    // her.
    const int slot = PlaceEnemy(kActorSlinko, 108, 100);
    ResolveActorCollisions(slot);
    EXPECT_EQ(heroine().hitPoints, 0);
    EXPECT_EQ(heroine().lastHitByType, kActorSlinko);
}

TEST_F(CollisionsTest, DuringTheTransformationIntoPowerATouchKills) {
    // Just the animation is set and powered is left alone: until the transformation is over she is
    // as vulnerable as before.
    SetActorAnimation(0, kAnimTransform);
    const int slot = PlaceEnemy(kActorTasker, 104, 100);
    ResolveActorCollisions(slot);
    EXPECT_EQ(heroine().hitPoints, 0);
}

TEST_F(CollisionsTest, APowerUpStartsTheTransformation) {
    const int item = SpawnActor(kActorPowerUp, 5, 5, 0);
    StopAllSounds();
    // Let a second go by, so that zero elapsed power time afterwards shows a restart at the
    // pickup.
    backend_.AdvanceMs(1000);
    ResolveActorCollisions(item);
    EXPECT_EQ(heroine().animState, kAnimTransform);
    EXPECT_EQ(g_PowerTimer.GetElapsed(), 0u);
    EXPECT_EQ(g_Actors[item].active, 0);
    EXPECT_EQ(g_PowerUpCount, 0);
    EXPECT_TRUE(IsPlaying(10));
}

TEST_F(CollisionsTest, APowerUpTakenWhilePoweredOnlyRestartsThePowerTime) {
    heroine().powered = 1;
    g_PowerTimer.Reset();
    // With 44 seconds already on the power timer, a reading of zero can only mean that the second
    // power-up restarted it.
    backend_.AdvanceMs(44000);
    const int item = SpawnActor(kActorPowerUp, 5, 5, 0);
    ResolveActorCollisions(item);
    EXPECT_EQ(g_PowerTimer.GetElapsed(), 0u);
    EXPECT_NE(heroine().animState, kAnimTransform);
}

TEST_F(CollisionsTest, ATreasureCountsAndMarksTheStage) {
    // The stage index selects the entry to mark, so g_TreasureTaken[9] must change together with
    // the count.
    g_StageIndex = 9;
    g_TreasureCount = 2;
    g_TreasureTaken[9] = 0;
    const int item = SpawnActor(kActorTreasure, 5, 5, 0);
    ResolveActorCollisions(item);
    EXPECT_EQ(g_TreasureCount, 3);
    EXPECT_EQ(g_TreasureTaken[9], 1);
}

TEST_F(CollisionsTest, ATreasureCountFromACraftedSaveStopsAtItsLargestValue) {
    // Adding one to the largest int32_t would be signed overflow, which is undefined in C++, so
    // the count has to stay where it is.
    g_TreasureCount = std::numeric_limits<int32_t>::max();
    const int item = SpawnActor(kActorTreasure, 5, 5, 0);
    ResolveActorCollisions(item);
    EXPECT_EQ(g_TreasureCount, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(g_Actors[item].active, 0) << "the treasure is taken all the same";
}

TEST_F(CollisionsTest, ASpeedUpCutsHerPositionToEvenWholeUnits) {
    // 143.7 is cut to 143 and then down to the even 142, where rounding to nearest would give 144;
    // 101 becomes 100. The fast step is 2 units and cell centres are multiples of 20, so from an
    // odd or broken position she would step over every centre.
    heroine().posX = 143.7f;
    heroine().posY = 101.0f;
    const int item = SpawnActor(kActorSpeedUp, 7, 5, 0);
    g_Actors[item].posX = 142;
    g_Actors[item].posY = 100;
    ResolveActorCollisions(item);
    EXPECT_EQ(heroine().speedUpActive, 1);
    EXPECT_FLOAT_EQ(heroine().posX, 142.0f);
    EXPECT_FLOAT_EQ(heroine().posY, 100.0f);
}

TEST_F(CollisionsTest, AnEnemyAtAHoleCentreFallsIn) {
    // Digging gives depth 0 and each deepening adds one, so the hole is 2 deep when the enemy
    // falls in, and that is the value depthAtTrap keeps.
    DigHole(8, 8);
    DeepenHole(8, 8);
    DeepenHole(8, 8);
    // The centre of cell (8, 8) is (160, 160). Three units off is near enough to fall, and the
    // fall snaps the enemy onto the centre.
    const int slot = PlaceEnemy(kActorTasker, 163, 160);
    ResolveActorCollisions(slot);
    const HoleRecord& hole = g_Holes[g_Maze[8][8].holeIndex];
    EXPECT_EQ(g_Actors[slot].trapped, 1);
    EXPECT_FLOAT_EQ(g_Actors[slot].posX, 160.0f);
    EXPECT_EQ(g_Actors[slot].animState, kAnimTrapped);
    EXPECT_EQ(hole.occupant, slot);
    EXPECT_EQ(hole.depthAtTrap, 2);
}

TEST_F(CollisionsTest, TheHurryChaserNeverFallsIn) {
    DigHole(8, 8);
    const int slot = PlaceEnemy(kActorSlinko, 160, 160);
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Actors[slot].trapped, 0);
}

TEST_F(CollisionsTest, NoEnemyFallsIntoTheHoleSheIsFilling) {
    DigHole(8, 8);
    // The animation, the working flag and the hole index together say that she is busy with this
    // very hole.
    SetActorAnimation(0, kAnimDig);
    g_WorkingOnHole = 1;
    g_WorkingHoleIndex = g_Maze[8][8].holeIndex;
    const int slot = PlaceEnemy(kActorTasker, 160, 160);
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Actors[slot].trapped, 0);
    // The flag and the index stay set; leaving the dig animation is enough to make the hole catch
    // enemies again.
    SetActorAnimation(0, kAnimIdle);
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Actors[slot].trapped, 1);
}

TEST_F(CollisionsTest, ASecondEnemyBreaksTheHoleAndFreesTheFirst) {
    DigHole(8, 8);
    const int first = PlaceEnemy(kActorTasker, 160, 160);
    ResolveActorCollisions(first);
    ASSERT_EQ(g_Actors[first].trapped, 1);
    // Shrink the first enemy by hand, as filling an occupied hole does, so that the check for
    // scale 100 proves its size is restored on release.
    ScaleObject(g_Actors[first].objectId, 40, 40, 40);
    const int second = PlaceEnemy(kActorLindle, 160, 157);
    ResolveActorCollisions(second);
    // The hole is gone for both: the newcomer isn't caught, and the first enemy leaves in alert
    // mode.
    EXPECT_EQ(g_Maze[8][8].hasHole, 0);
    EXPECT_EQ(g_Actors[second].trapped, 0);
    EXPECT_EQ(g_Actors[first].trapped, 0);
    EXPECT_EQ(g_Actors[first].aiMode, kAiAlert);
    EXPECT_FLOAT_EQ(Object(g_Actors[first].objectId).scale.x, 100.0f);
    EXPECT_EQ(CountActiveHoles(), 0);
}

struct EscapeCase {
    ActorType type;
    int depth;
    uint32_t ms;
};

class EscapeTimeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTimeTest, FollowsTheDepthAtTheTrap) {
    EXPECT_EQ(GetEscapeTimeMs(GetParam().type, GetParam().depth), GetParam().ms);
}

// Up to depth 4 the time is a base times (depth + 1), with base 1200 for Pobbin and Tasker and 800
// for the other three: Pobbin at depth 4 gives 1200 * 5 = 6000. Depth 5 breaks the pattern with
// 7500 and 5000, where the formula would give 7200 and 4800.
INSTANTIATE_TEST_SUITE_P(
    Depths, EscapeTimeTest,
    ::testing::Values(EscapeCase{kActorPobbin, 0, 1200}, EscapeCase{kActorPobbin, 1, 2400},
                      EscapeCase{kActorPobbin, 4, 6000}, EscapeCase{kActorPobbin, 5, 7500},
                      EscapeCase{kActorHemsby, 0, 800}, EscapeCase{kActorFennic, 3, 3200},
                      EscapeCase{kActorImpostorHemsby, 5, 5000},
                      EscapeCase{kActorTasker, 2, 3600}));

TEST_F(CollisionsTest, ATrappedEnemyClimbsOutOnceItsTimeIsUp) {
    DigHole(8, 8);
    for (int d = 0; d < 5; ++d)
        DeepenHole(8, 8);
    const int slot = PlaceEnemy(kActorTasker, 160, 160);
    ResolveActorCollisions(slot);
    ASSERT_EQ(g_Actors[slot].trapped, 1);
    // Depth 5 holds a Tasker for 7500 ms, so this stops one millisecond short.
    backend_.AdvanceMs(7499);
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Actors[slot].trapped, 1);
    // A paused clock holds the escape back.
    g_Holes[g_Maze[8][8].holeIndex].escapeTimer.SetPaused(true);
    // If this second counted, the timer would read 8499 and the enemy would be out. It stays at
    // 7499, and the single millisecond after the pause ends brings it to 7500.
    backend_.AdvanceMs(1000);
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Actors[slot].trapped, 1);
    g_Holes[g_Maze[8][8].holeIndex].escapeTimer.SetPaused(false);
    backend_.AdvanceMs(1);
    ResolveActorCollisions(slot);
    EXPECT_EQ(g_Actors[slot].trapped, 0);
    EXPECT_EQ(g_Actors[slot].aiMode, kAiAlert);
    EXPECT_EQ(g_Maze[8][8].hasHole, 0);
}

TEST_F(CollisionsTest, TheStageIsClearedWithOnlyTheHurryChaserLeftButNotWhileDigging) {
    const int enemy = PlaceEnemy(kActorTasker, 200, 200);
    PlaceEnemy(kActorSlinko, 220, 220);
    EXPECT_EQ(IsStageCleared(), 0);
    RemoveActor(enemy);
    EXPECT_EQ(IsStageCleared(), 1);
    // The actors are the same as in the check before, so the dig animation alone holds the
    // clearing back.
    SetActorAnimation(0, kAnimDig);
    EXPECT_EQ(IsStageCleared(), 0);
}

TEST(IsIgnoredTypeTest, NamesNoType) {
    for (int type = 0; type < kActorTypeCount; ++type)
        EXPECT_EQ(IsIgnoredType(static_cast<ActorType>(type)), 0);
}

}  // namespace
