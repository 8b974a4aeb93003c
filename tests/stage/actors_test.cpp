/*
 * Checks how SpawnActor fills a record and takes a model, and how RemoveActor gives both back.
 * Slot 0 belongs to the heroine; other actors take the lowest free slot from 1 up. A spawn needs a
 * free slot as well as a free model of its type, and returns -1 without one. The live counters and
 * models are shared state that spawn and remove have to keep in step, so many tests spawn, remove
 * and spawn again.
 */
#include <gtest/gtest.h>

#include "stage/actors.h"
#include "stage/player_state.h"
#include "stage_fixture.h"

namespace {

class ActorsTest : public StageFixture {};

TEST_F(ActorsTest, SpawnAngleIsTakenDownToAQuarterTurn) {
    // The angle is first brought into 0 to 359 and then taken down to a multiple of 90, never to
    // the nearest: -1 becomes 359 and then 270, and 719 does the same. The direction follows from
    // the result, with 0 up, 90 left, 180 down and 270 right.
    const struct {
        int angle;
        int expected;
        Direction direction;
    } cases[] = {{-90, 270, kDirRight}, {45, 0, kDirUp},      {450, 90, kDirLeft},
                 {359, 270, kDirRight}, {180, 180, kDirDown}, {-1, 270, kDirRight},
                 {-360, 0, kDirUp},     {719, 270, kDirRight}};
    for (const auto& c : cases) {
        const int slot = SpawnActor(kActorTasker, 3, 4, c.angle);
        ASSERT_EQ(slot, 1) << c.angle;
        EXPECT_EQ(g_Actors[slot].targetAngle, c.expected) << c.angle;
        EXPECT_EQ(g_Actors[slot].direction, c.direction) << c.angle;
        EXPECT_FLOAT_EQ(GetObjectAngleZ(g_Actors[slot].objectId), c.expected) << c.angle;
        // Frees slot 1 and the only Tasker model; without it the next case could not spawn into
        // slot 1 again.
        RemoveActor(slot);
    }
}

TEST_F(ActorsTest, HeroineTakesSlotZeroAndKeepsFacingUnrounded) {
    EXPECT_EQ(SpawnActor(kActorSylvet, 1, 1, 45), 0);
    // g_PlayerFacing keeps the 45 as given, while the record gets the quarter turn below it, 0.
    EXPECT_EQ(g_PlayerFacing, 45);
    EXPECT_EQ(g_Actors[0].targetAngle, 0);
    EXPECT_EQ(g_Actors[0].objectId, kHeroineModel);
    EXPECT_FLOAT_EQ(g_Actors[0].posZ, -21);
    EXPECT_FLOAT_EQ(g_Actors[0].speed, 1.0f);
    // Spawning her again while she is live takes slot 0 again.
    EXPECT_EQ(SpawnActor(kActorSylvet, 2, 3, 270), 0);
    EXPECT_EQ(g_PlayerFacing, 270);
    // A cell is 20 units wide, so column 2 and row 3 give 40 and 60.
    EXPECT_FLOAT_EQ(g_Actors[0].posX, 40);
    EXPECT_FLOAT_EQ(g_Actors[0].posY, 60);
    EXPECT_FALSE(Object(kHeroineModel).shadow);
    EXPECT_FALSE(Object(kHeroinePoweredModel).shadow);
}

TEST_F(ActorsTest, SpawnFillsRecordFromTypeConstants) {
    // Changed before the spawn, so the speed found in the record must have been read from the
    // table.
    g_SpeedTable[kActorWozzel].normalSpeed = 0.45f;
    const int slot = SpawnActor(kActorWozzel, 7, 9, 90);
    // The first free slot is 1 even with no heroine on the stage, because slot 0 is not given to
    // other types.
    ASSERT_EQ(slot, 1);
    const ActorRecord& a = g_Actors[slot];
    EXPECT_EQ(a.active, 1);
    EXPECT_EQ(a.type, kActorWozzel);
    EXPECT_EQ(a.objectId, 13);
    EXPECT_FLOAT_EQ(a.posX, 140);
    EXPECT_FLOAT_EQ(a.posY, 180);
    EXPECT_FLOAT_EQ(a.posZ, -15);
    EXPECT_FLOAT_EQ(a.speed, 0.45f);
    EXPECT_EQ(a.animSpeed, 40);
    EXPECT_EQ(a.hitPoints, 1);
    EXPECT_EQ(a.sightCells, 6);
    EXPECT_EQ(a.turnPreference, kTurnRightFirst);
    EXPECT_EQ(a.aiMode, kAiWait);
    // No decision has been made yet, and -1 matches no cell; lastCol and lastRow already hold the
    // spawn cell.
    EXPECT_EQ(a.decisionCol, -1);
    EXPECT_EQ(a.decisionRow, -1);
    EXPECT_EQ(a.firstDecision, 1);
    EXPECT_EQ(a.lastCol, 7);
    EXPECT_EQ(a.lastRow, 9);
    EXPECT_EQ(a.animState, kAnimIdle);
    EXPECT_EQ(a.decisionTimer.GetElapsed(), 0u);
    EXPECT_EQ(g_WozzelCount, 1);

    const engine::Object& model = Object(13);
    EXPECT_TRUE(model.visible);
    EXPECT_FLOAT_EQ(model.position.x, 140);
    EXPECT_FLOAT_EQ(model.position.z, -15);
    EXPECT_FLOAT_EQ(model.speed, 40);
    EXPECT_FALSE(model.shadow);
    // Shadow models are numbered by slot and not by type, so the shadow stays with the slot
    // whichever model the actor gets. It has the actor's x and y but its own height.
    const engine::Object& shadow = Object(kShadowModelBase + slot);
    EXPECT_TRUE(shadow.visible);
    EXPECT_FLOAT_EQ(shadow.position.x, 140);
    EXPECT_FLOAT_EQ(shadow.position.y, 180);
    EXPECT_FLOAT_EQ(shadow.position.z, -10.1f);
}

TEST_F(ActorsTest, PerTypeDepartures) {
    // The usual values are a sight of 6 cells, kTurnStraight, kAiNormal and a height of -15. Most
    // rows depart from them in one or two places, as Tasker does with its sight of 9.
    const struct {
        ActorType type;
        int sight;
        TurnPreference turn;
        EnemyAiMode mode;
        float posZ;
    } cases[] = {
        {kActorPobbin, 6, kTurnStraight, kAiNormal, -15},
        {kActorTasker, 9, kTurnStraight, kAiNormal, -15},
        {kActorRazzek, 9, kTurnStraight, kAiNormal, -20},
        {kActorRazzek2, 6, kTurnStraight, kAiNormal, -20},
        {kActorHemsby, 6, kTurnLeftFirst, kAiNormal, -15},
        {kActorQuimby, 9, kTurnStraight, kAiNormal, -15},
        {kActorImpostorWozzel, 6, kTurnRightFirst, kAiWait, -15},
        {kActorImpostorLindle, 6, kTurnLeftFirst, kAiNormal, -15},
        {kActorPowerUp, 6, kTurnStraight, kAiNormal, -20},
        {kActorTreasure, 6, kTurnStraight, kAiNormal, -10},
        {kActorSpeedUp, 6, kTurnStraight, kAiNormal, -20},
    };
    for (const auto& c : cases) {
        // Nothing is removed between the rows. Razzek and Razzek2 draw on the same five models, so
        // both still find one.
        const int slot = SpawnActor(c.type, 1, 1, 0);
        ASSERT_GT(slot, 0) << c.type;
        EXPECT_EQ(g_Actors[slot].sightCells, c.sight) << c.type;
        EXPECT_EQ(g_Actors[slot].turnPreference, c.turn) << c.type;
        EXPECT_EQ(g_Actors[slot].aiMode, c.mode) << c.type;
        EXPECT_FLOAT_EQ(g_Actors[slot].posZ, c.posZ) << c.type;
        EXPECT_FLOAT_EQ(g_Actors[slot].speed, g_SpeedTable[c.type].normalSpeed) << c.type;
    }
}

TEST_F(ActorsTest, RazzekPoolHoldsFiveOfTypesFourAndSeventeenUp) {
    const ActorType types[] = {kActorRazzek, kActorRazzek2, kActorRazzek5, kActorRazzek9,
                               kActorRazzek10};
    // With the table empty, spawn i takes slot i + 1 and model 7 + i, which uses up models 7 to
    // 11.
    for (int i = 0; i < 5; ++i) {
        const int slot = SpawnActor(types[i], i, 0, 0);
        ASSERT_EQ(slot, i + 1);
        EXPECT_EQ(g_Actors[slot].objectId, 7 + i);
    }
    EXPECT_EQ(g_RazzekCount, 5);
    // The pool is empty though slots are free. The refusal must leave the counter at 5 and slot 6
    // unused.
    EXPECT_EQ(SpawnActor(kActorRazzek3, 9, 9, 0), -1);
    EXPECT_EQ(g_RazzekCount, 5);
    EXPECT_EQ(g_Actors[6].active, 0);
    // A removed actor frees its model for the next spawn.
    RemoveActor(3);
    EXPECT_EQ(g_RazzekCount, 4);
    const int slot = SpawnActor(kActorRazzek3, 9, 9, 0);
    // Slot 3 came from i = 2 and held model 7 + 2 = 9, so the new actor gets back both the slot
    // and the model.
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(g_Actors[slot].objectId, 9);
}

TEST_F(ActorsTest, SingleModelTypeAndPowerUpPoolsRunOut) {
    EXPECT_EQ(SpawnActor(kActorPobbin, 1, 1, 0), 1);
    EXPECT_EQ(SpawnActor(kActorPobbin, 2, 2, 0), -1);
    EXPECT_EQ(g_PobbinCount, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(SpawnActor(kActorPowerUp, i, 5, 0), 0);
    // Three power-ups are the whole pool; the refused fourth does not raise the counter.
    EXPECT_EQ(SpawnActor(kActorPowerUp, 4, 5, 0), -1);
    EXPECT_EQ(g_PowerUpCount, 3);
}

TEST_F(ActorsTest, FullTableRefusesWithoutTakingAModel) {
    // 24 slots: every single-model enemy type, the five pool models and three power-ups.
    for (int type = kActorPobbin; type <= kActorImpostorLindle; ++type) {
        // Left out here because its pool has five models, which the next loop takes together; one
        // spawned now would make the fifth spawn there fail.
        if (type == kActorRazzek) continue;
        ASSERT_GT(SpawnActor(static_cast<ActorType>(type), 1, 1, 0), 0) << type;
    }
    for (int i = 0; i < 5; ++i)
        ASSERT_GT(SpawnActor(kActorRazzek, 2, 2, 0), 0);
    ASSERT_GT(SpawnActor(kActorPowerUp, 3, 3, 0), 0);
    ASSERT_GT(SpawnActor(kActorPowerUp, 3, 3, 0), 0);
    ASSERT_GT(SpawnActor(kActorPowerUp, 3, 3, 0), 0);
    ASSERT_GT(SpawnActor(kActorTreasure, 3, 3, 0), 0);
    for (int slot = 1; slot < kActorSlots; ++slot)
        ASSERT_EQ(g_Actors[slot].active, 1) << slot;
    // No slot is left from 1 up, so the spawn fails although no speed-up has been made. Model 425
    // staying hidden shows that nothing was displayed for it.
    EXPECT_EQ(SpawnActor(kActorSpeedUp, 4, 4, 0), -1);
    EXPECT_FALSE(Object(425).visible);
    // The heroine always has her slot.
    EXPECT_EQ(SpawnActor(kActorSylvet, 0, 0, 0), 0);
}

TEST_F(ActorsTest, NumbersThatAreNoActorTypeAreRefused) {
    // Values below and above the valid types. They must be turned away before they are used as an
    // index, and no record may become active.
    for (int type : {-1, 26, 30, 1000}) {
        EXPECT_EQ(SpawnActor(static_cast<ActorType>(type), 1, 1, 0), -1) << type;
    }
    for (int slot = 0; slot < kActorSlots; ++slot)
        EXPECT_EQ(g_Actors[slot].active, 0);
}

TEST_F(ActorsTest, RemoveKeepsCountersRight) {
    const int treasure = SpawnActor(kActorTreasure, 1, 1, 0);
    const int speedUp = SpawnActor(kActorSpeedUp, 2, 1, 0);
    const int pobbin = SpawnActor(kActorPobbin, 3, 1, 0);
    // Points at the enemy, so that removing the two items must leave it alone and removing the
    // enemy must set it back to 0.
    g_LeaderSlot = pobbin;
    RemoveActor(treasure);
    RemoveActor(speedUp);
    EXPECT_EQ(g_PobbinCount, 1);
    EXPECT_EQ(g_LeaderSlot, pobbin);
    // A free slot is left alone.
    RemoveActor(treasure);
    RemoveActor(20);
    RemoveActor(-1);
    RemoveActor(kActorSlots);
    // Removing a free or out-of-range slot must not lower a counter, or a second removal would
    // count the same actor twice.
    EXPECT_EQ(g_PobbinCount, 1);
    RemoveActor(pobbin);
    EXPECT_EQ(g_PobbinCount, 0);
    EXPECT_EQ(g_LeaderSlot, 0);
    EXPECT_FALSE(Object(4).visible);
    EXPECT_FALSE(Object(kShadowModelBase + pobbin).visible);
    EXPECT_FALSE(IsItemType(kActorPobbin));
    EXPECT_TRUE(IsItemType(kActorPowerUp));
    EXPECT_TRUE(IsItemType(kActorTreasure));
    EXPECT_TRUE(IsItemType(kActorSpeedUp));
    EXPECT_FALSE(IsItemType(static_cast<ActorType>(26)));
}

TEST_F(ActorsTest, RemovedHeroineKeepsHerRecordAndNormalModel) {
    SpawnActor(kActorSylvet, 4, 6, 180);
    // Shows the powered model and shrinks the normal one, so that the removal has something to put
    // right.
    ShowObject(kHeroinePoweredModel);
    ScaleObject(kHeroineModel, 50, 50, 50);
    RemoveActor(0);
    const ActorRecord& heroine = g_Actors[0];
    // Only active changes among the fields read here. Her type, position and angle stay, so code
    // that runs after her removal can still read where she was.
    EXPECT_EQ(heroine.active, 0);
    EXPECT_EQ(heroine.type, kActorSylvet);
    EXPECT_FLOAT_EQ(heroine.posX, 80);
    EXPECT_FLOAT_EQ(heroine.posY, 120);
    EXPECT_EQ(heroine.targetAngle, 180);
    EXPECT_TRUE(Object(kHeroineModel).visible);
    EXPECT_FALSE(Object(kHeroinePoweredModel).visible);
    EXPECT_FLOAT_EQ(Object(kHeroineModel).scale.x, 100);
    EXPECT_FALSE(Object(kShadowModelBase).visible);
}

TEST_F(ActorsTest, RemoveHidesShownBalloonAndEndsGhost) {
    const int slot = SpawnActor(kActorTasker, 1, 1, 0);
    // Balloon models are numbered by actor type, and the record keeps the object number so that
    // the removal can find it.
    const int balloon = kAlertBalloonBase + kActorTasker;
    g_Actors[slot].balloonKind = kBalloonAlert;
    g_Actors[slot].balloonObject = balloon;
    ShowObject(balloon);
    // Scale and ghost belong to the model, which the next spawn of the type uses again, so the
    // removal has to reset both.
    ScaleObject(g_Actors[slot].objectId, 10, 10, 10);
    engine::GetState().objects.Find(5)->ghost = true;
    RemoveActor(slot);
    EXPECT_FALSE(Object(balloon).visible);
    EXPECT_FALSE(Object(5).ghost);
    EXPECT_FLOAT_EQ(Object(5).scale.y, 100);
}

TEST_F(ActorsTest, HurryChaserAppearsAndScalesItsAnimationSpeed) {
    // The chaser's animation speed depends on the frame rate, so the rate is fixed; at 75 the
    // speed is 32.
    engine::PinScreenFps(75);
    const int slot = SpawnActor(kActorSlinko, 8, 6, 0);
    ASSERT_GT(slot, 0);
    // Starts by appearing instead of standing idle, playing frames 1 to 30 once.
    EXPECT_EQ(g_Actors[slot].animState, kAnimAppear);
    EXPECT_EQ(Object(12).play, engine::PlayMode::kOnce);
    EXPECT_FLOAT_EQ(Object(12).playStart, 1);
    EXPECT_FLOAT_EQ(Object(12).playEnd, 30);
    EXPECT_FLOAT_EQ(Object(12).speed, 32);
    EXPECT_EQ(g_SlinkoCount, 1);
}

TEST_F(ActorsTest, CountersAreSharedWhereTypesShareAPoolAndCleared) {
    EXPECT_EQ(GetLiveCounter(kActorRazzek7), &g_RazzekCount);
    EXPECT_EQ(GetLiveCounter(kActorImpostorHemsby), &g_ImpostorHemsbyCount);
    // The heroine and the treasure have no counter, so a caller has to test the pointer before
    // using it.
    EXPECT_EQ(GetLiveCounter(kActorSylvet), nullptr);
    EXPECT_EQ(GetLiveCounter(kActorTreasure), nullptr);
    SpawnActor(kActorRazzek, 1, 1, 0);
    SpawnActor(kActorRazzek8, 2, 1, 0);
    SpawnActor(kActorPowerUp, 3, 1, 0);
    // The two different Razzek types are counted together, as they use the same models.
    EXPECT_EQ(g_RazzekCount, 2);
    EXPECT_EQ(g_PowerUpCount, 1);
    ClearLiveCounters();
    EXPECT_EQ(g_RazzekCount, 0);
    EXPECT_EQ(g_PowerUpCount, 0);
}

TEST_F(ActorsTest, InitActorTableClearsEveryRecord) {
    // Spawned with a turn of 90, so the object number and the angle are not zero before the
    // clearing.
    SpawnActor(kActorTasker, 1, 1, 90);
    InitActorTable();
    for (const ActorRecord& actor : g_Actors) {
        EXPECT_EQ(actor.active, 0);
        EXPECT_EQ(actor.objectId, 0);
        EXPECT_EQ(actor.targetAngle, 0);
    }
}

}  // namespace
