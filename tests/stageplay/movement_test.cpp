/*
 * Checks how input becomes movement, from the keys and stick up to the heroine walking and the
 * enemies turning. ReadDirectionInput and TrackPlayerFacing are called directly; the heroine's
 * tests hold keys, run whole frames and then look at her record and her model. She walks one unit
 * a frame, stops at cell centres 20 units apart, and turns towards targetAngle in steps of five
 * degrees before she walks again. The enemy tests call RunActorLoop themselves and advance the
 * clock by hand, because enemies share one turn clock.
 */
#include <gtest/gtest.h>

#include "engine/headless.h"
#include "stage/collisions.h"
#include "stage/enemy_ai.h"
#include "stageplay/play_fixture.h"

namespace {

// One input state and the direction it must give. Several inputs may be active at once, which is
// how the order of precedence is tested.
struct DirectionCase {
    const char* name;
    int key;        // scan code held, 0 for none
    int second;     // a second scan code held, 0 for none
    int joystickX;  // axes
    int joystickY;
    Direction expected;
};

class ReadDirectionInputTest : public PlayFixture,
                               public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ReadDirectionInputTest, GivesTheFirstDirectionThatHolds) {
    const DirectionCase& c = GetParam();
    if (c.key != 0) Hold(c.key);
    if (c.second != 0) Hold(c.second);
    backend_.Input().joystickX = c.joystickX;
    backend_.Input().joystickY = c.joystickY;
    EXPECT_EQ(ReadDirectionInput(), c.expected);
}

// Up beats left, left beats right, and the down key beats the stick pushed right. The stick counts
// from 800 on, that value included, and a negative y means up.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadDirectionInputTest,
    ::testing::Values(DirectionCase{"nothing", 0, 0, 0, 0, kDirNone},
                      DirectionCase{"upAndLeft", kUpKey, kLeftKey, 0, 0, kDirUp},
                      DirectionCase{"downKey", kDownKey, 0, 0, 0, kDirDown},
                      DirectionCase{"leftAndRight", kLeftKey, kRightKey, 0, 0, kDirLeft},
                      DirectionCase{"rightKey", kRightKey, 0, 0, 0, kDirRight},
                      DirectionCase{"numpadUp", 72, 0, 0, 0, kDirUp},
                      DirectionCase{"numpadDown", 80, 0, 0, 0, kDirDown},
                      DirectionCase{"numpadLeft", 75, 0, 0, 0, kDirLeft},
                      DirectionCase{"numpadRight", 77, 0, 0, 0, kDirRight},
                      DirectionCase{"stickAlmostUp", 0, 0, 0, -799, kDirNone},
                      DirectionCase{"stickUp", 0, 0, 0, -800, kDirUp},
                      DirectionCase{"stickDown", 0, 0, 0, 800, kDirDown},
                      DirectionCase{"stickLeft", 0, 0, -800, 0, kDirLeft},
                      DirectionCase{"stickRightBeatenByDownKey", kDownKey, 0, 1000, 0, kDirDown},
                      DirectionCase{"stickAlmostRight", 0, 0, 799, 0, kDirNone}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return info.param.name; });

using TrackPlayerFacingTest = PlayFixture;

TEST_F(TrackPlayerFacingTest, FollowsAChangeAfter300MsWithTheFacingOfThen) {
    // The change to 90 only starts the 300 ms wait. When it ends, the facing passed in at that
    // moment counts, so the result is 180 and the 90 is never taken over.
    g_PlayerFacing = 0;
    TrackPlayerFacing(90);
    EXPECT_EQ(g_PlayerFacing, 0);
    EXPECT_EQ(g_FacingPending, 1);
    backend_.AdvanceMs(299);
    TrackPlayerFacing(180);
    EXPECT_EQ(g_PlayerFacing, 0);
    backend_.AdvanceMs(1);
    TrackPlayerFacing(180);
    EXPECT_EQ(g_PlayerFacing, 180);
    EXPECT_EQ(g_FacingPending, 0);
    // The same facing again starts nothing.
    TrackPlayerFacing(180);
    EXPECT_EQ(g_FacingPending, 0);
}

class HeroineMovementTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_EQ(SpawnActor(kActorSylvet, 5, 5, 0), 0);
    }
    ActorRecord& heroine() { return g_Actors[0]; }
};

TEST_F(HeroineMovementTest, WalksTheCorridorAndStopsAtTheWallFacingIt) {
    BuildColumnCorridor(5);
    // The wall is in row 9, centred at y = 180, so the last open centre is 160. That is 60 frames
    // away, and the other 140 press against the wall.
    g_Maze[9][5].wall = 1;
    Hold(kUpKey);
    RunFrames(200);
    EXPECT_FLOAT_EQ(heroine().posX, 100.0f);
    EXPECT_FLOAT_EQ(heroine().posY, 160.0f);
    EXPECT_EQ(Heading(kHeroineModel), 0);
    EXPECT_FLOAT_EQ(GetObjectPositionY(kHeroineModel), 160.0f);
    // The shadow has to end up where the model does.
    EXPECT_FLOAT_EQ(GetObjectPositionY(kShadowModelBase), 160.0f);
    ReleaseAll();
    RunFrames(10);
    EXPECT_FLOAT_EQ(heroine().posY, 160.0f);
}

TEST_F(HeroineMovementTest, WithoutInputStopsAtTheNextCentreNeverBetween) {
    Hold(kUpKey);
    RunFrames(5);
    // Five frames of one unit each leave her between the centres at 100 and 120; with the key
    // released she still goes on to 120.
    EXPECT_FLOAT_EQ(heroine().posY, 105.0f);
    ReleaseAll();
    RunFrames(40);
    EXPECT_FLOAT_EQ(heroine().posY, 120.0f);
    EXPECT_EQ(heroine().animState, kAnimIdle);
}

TEST_F(HeroineMovementTest, LeftShortOfACentreWalksOnAndTurnsThere) {
    Hold(kUpKey);
    RunFrames(15);
    ASSERT_FLOAT_EQ(heroine().posY, 115.0f);
    ReleaseAll();
    Hold(kLeftKey);
    // A sideways turn has to wait for a centre: she covers the five units from 115 first, and the
    // direction changes at 120.
    RunUntil([this] { return heroine().direction == kDirLeft; }, 10);
    EXPECT_FLOAT_EQ(heroine().posY, 120.0f);
    EXPECT_EQ(heroine().targetAngle, 90);
    ReleaseAll();
    RunFrames(60);
    EXPECT_EQ(Heading(kHeroineModel), 90);
    EXPECT_FLOAT_EQ(heroine().posX, 100.0f);
    EXPECT_FLOAT_EQ(heroine().posY, 120.0f);
}

TEST_F(HeroineMovementTest, LeftHeldAtACentreKeepsTurningOnTheSpot) {
    // Left is relative to her heading, so each finished quarter turn starts another while the key
    // is held. The target passes 90 and she never gets to walk.
    Hold(kLeftKey);
    RunFrames(100);
    EXPECT_GE(heroine().targetAngle, 180);
    EXPECT_FLOAT_EQ(heroine().posX, 100.0f);
    EXPECT_FLOAT_EQ(heroine().posY, 100.0f);
}

TEST_F(HeroineMovementTest, TurnsInPlaceFiveDegreesPerStepWithoutMoving) {
    Hold(kRightKey);
    RunFrame();
    EXPECT_EQ(heroine().targetAngle, 270);
    EXPECT_EQ(heroine().direction, kDirRight);
    ReleaseAll();
    RunFrame();  // the turn clock was cleared long ago: the first step comes at once
    EXPECT_EQ(Heading(kHeroineModel), 355);
    // A quarter turn is 18 steps of five degrees, and one is already done. The limit of 200 frames
    // merely keeps a failure from running forever.
    const int frames = RunUntil([] { return Heading(kHeroineModel) == 270; }, 200);
    EXPECT_LT(frames, 200);
    EXPECT_FLOAT_EQ(heroine().posX, 100.0f);
    EXPECT_FLOAT_EQ(heroine().posY, 100.0f);
}

TEST_F(HeroineMovementTest, DownBetweenCellsTurnsHerAboutAndSheWalksBack) {
    Hold(kUpKey);
    RunFrames(5);
    ASSERT_FLOAT_EQ(heroine().posY, 105.0f);
    ReleaseAll();
    Hold(kDownKey);
    // Unlike left and right, down is obeyed between centres as well. She turns on the spot at 105
    // and then walks back to the centre she came from.
    RunFrame();
    EXPECT_EQ(heroine().targetAngle, 180);
    EXPECT_EQ(heroine().direction, kDirDown);
    EXPECT_FLOAT_EQ(heroine().posY, 105.0f);
    ReleaseAll();
    RunFrames(200);
    EXPECT_EQ(Heading(kHeroineModel), 180);
    EXPECT_FLOAT_EQ(heroine().posY, 100.0f);
}

TEST_F(HeroineMovementTest, StandsStillWhileTheReadyBannerShows) {
    // Object 457 plays the banner here: she is held for as long as it is visible, and hiding it
    // lets the key that is still held take effect.
    MakeObjectBox(457, 1, 1, 1);
    Hold(kUpKey);
    RunFrames(10);
    EXPECT_FLOAT_EQ(heroine().posY, 100.0f);
    HideObject(457);
    RunFrames(10);
    EXPECT_FLOAT_EQ(heroine().posY, 110.0f);
}

TEST_F(HeroineMovementTest, DoesNotWalkIntoAHole) {
    // The hole is in the very next cell, so she may not even leave her centre.
    DigHole(5, 6);
    Hold(kUpKey);
    RunFrames(30);
    EXPECT_FLOAT_EQ(heroine().posY, 100.0f);
}

TEST_F(HeroineMovementTest, SpeedUpUsesTheFastStep) {
    heroine().speedUpActive = 1;
    Hold(kUpKey);
    RunFrames(3);
    // Three frames at two units each, against one unit a frame without the speed-up.
    EXPECT_FLOAT_EQ(heroine().posY, 106.0f);
}

using EnemyTurnTest = PlayFixture;

TEST_F(EnemyTurnTest, TwoTurningEnemiesTakeTurnsLowerSlotFirst) {
    // Takes slot 0 for the heroine, so that both enemies land in enemy slots.
    SpawnActor(kActorSylvet, 0, 0, 0);
    const int a = SpawnActor(kActorTasker, 3, 3, 0);
    const int b = SpawnActor(kActorLindle, 8, 8, 0);
    ASSERT_LT(a, b);
    g_Actors[a].targetAngle = 90;
    g_Actors[b].targetAngle = 90;
    // The first step comes at once and goes to the lower slot alone. Another is due after 15 ms,
    // so nothing happens at 14.
    RunActorLoop();
    EXPECT_EQ(Heading(g_Actors[a].objectId), 5);
    EXPECT_EQ(Heading(g_Actors[b].objectId), 0);
    backend_.AdvanceMs(14);
    RunActorLoop();
    EXPECT_EQ(Heading(g_Actors[a].objectId), 5);
    backend_.AdvanceMs(1);
    RunActorLoop();
    EXPECT_EQ(Heading(g_Actors[a].objectId), 10);
    EXPECT_EQ(Heading(g_Actors[b].objectId), 0);
    // The second waits until the first has finished.
    for (int i = 0; i < 16; ++i) {
        backend_.AdvanceMs(15);
        RunActorLoop();
        EXPECT_EQ(Heading(g_Actors[b].objectId), 0);
    }
    // Two steps made 10 degrees and sixteen more add 80, which completes the quarter turn. The
    // next step is then free for the second enemy.
    EXPECT_EQ(Heading(g_Actors[a].objectId), 90);
    backend_.AdvanceMs(15);
    RunActorLoop();
    EXPECT_EQ(Heading(g_Actors[b].objectId), 5);
}

TEST_F(EnemyTurnTest, ItemsSpinOneDegreeAFrame) {
    SpawnActor(kActorSylvet, 0, 0, 0);
    const int item = SpawnActor(kActorTreasure, 7, 7, 0);
    // The clock stands still between the two calls, so the spin goes by frames and not by time: 0,
    // then 359, then 358.
    RunActorLoop();
    RunActorLoop();
    EXPECT_EQ(Heading(g_Actors[item].objectId), 358);
}

}  // namespace
