/*
 * Checks which way an enemy turns at a junction by calling the steering functions directly, with
 * no frames run. A test closes cells of the open maze, places an enemy with a known travel
 * direction and moves the heroine by coordinates. The Choose functions return a heading, while the
 * Steer functions store theirs in targetAngle and may change the balloon. Headings are 0 up, 90
 * left, 180 down and 270 right; cell (5, 5) lies at (100, 100), 20 units to a cell.
 */
#include <gtest/gtest.h>

#include <set>

#include "stage/enemy_ai.h"
#include "stage/steering.h"
#include "stageplay/play_fixture.h"

namespace {

class SteeringTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // She must take slot 0, which PutHeroine writes to; cell (15, 15) is far from the cells
        // the enemies use.
        ASSERT_EQ(SpawnActor(kActorSylvet, 15, 15, 0), 0);
    }
    static void PutHeroine(float x, float y) {
        g_Actors[0].posX = x;
        g_Actors[0].posY = y;
    }
    // An enemy on (col, row) travelling by `angle`.
    static int PlaceEnemy(int col, int row, int angle, ActorType type = kActorTasker) {
        const int slot = SpawnActor(type, col, row, angle);
        // The travel fields are set to agree, so that a single way, the opposite of `angle`,
        // counts as a reverse.
        g_Actors[slot].targetAngle = angle;
        g_Actors[slot].direction = ConvertAngleToDirection(angle);
        g_Actors[slot].prevDirection = g_Actors[slot].direction;
        return slot;
    }
};

TEST_F(SteeringTest, ChasesTowardAndFleesFromTheHeroineOnAnOpenField) {
    const int slot = PlaceEnemy(5, 5, 0);
    PutHeroine(160, 100);
    EXPECT_EQ(ChooseHeading(slot, 0, false, 1), 270);
    EXPECT_EQ(ChooseHeading(slot, 0, true, 1), 90);
}

TEST_F(SteeringTest, TheCornerRuleTurnsTheChaseAcrossThePair) {
    // From (100, 100) the left cell is nearest to (60, 120), about 28 away, but lies against
    // heading 270; the cell above, 40 away, gives the base way 0 of the last check.
    const int slot = PlaceEnemy(5, 5, 270);
    PutHeroine(60, 120);
    EXPECT_EQ(ChooseHeading(slot, 0, false, 1), 180);
    EXPECT_EQ(ChooseHeading(slot, 0, true, 1), 270);
    // Without the open corner cell (4, 4) the chase keeps its base way.
    g_Maze[4][4].wall = 1;
    EXPECT_EQ(ChooseHeading(slot, 0, false, 1), 0);
}

TEST_F(SteeringTest, ATieAcrossAxesGoesToTheEarlierWay) {
    const int slot = PlaceEnemy(5, 5, 90);
    g_Maze[4][4].wall = 1;  // keeps the corner rule out
    PutHeroine(60, 140);    // up and left are equally near
    // The cell above, (100, 120), and the left one, (80, 100), are both about 45 from her, and 0
    // comes before 90.
    EXPECT_EQ(ChooseHeading(slot, 0, false, 1), 0);
}

TEST_F(SteeringTest, AFleeWithEveryWayClosedKeepsGoingDownOnlyWhenTravellingDown) {
    g_Maze[6][5].wall = g_Maze[4][5].wall = g_Maze[5][4].wall = g_Maze[5][6].wall = 1;
    PutHeroine(200, 200);
    const int slot = PlaceEnemy(5, 5, 180);
    EXPECT_EQ(ChooseHeading(slot, 0, true, 1), 180);
    // targetAngle stays 180, so the changed answer shows that direction decides the fallback.
    g_Actors[slot].direction = kDirLeft;
    EXPECT_EQ(ChooseHeading(slot, 0, true, 1), 0);
}

TEST_F(SteeringTest, TheNeighbourRuleTurnsAChaserBackTowardTheRoomierCell) {
    const int slot = PlaceEnemy(5, 5, 0);
    PutHeroine(100, 300);
    EXPECT_EQ(ChooseHeading(slot, 0, false, 1), 0);
    // Cell (5, 6) is left open only up and down, while (5, 4) below keeps all its neighbours, so
    // the chase reverses although she is above.
    g_Maze[6][4].wall = g_Maze[6][6].wall = 1;  // the cell above keeps two open neighbours
    EXPECT_EQ(ChooseHeading(slot, 0, false, 1), 180);
    EXPECT_TRUE(CanActorMove(slot, kDirDown));
}

TEST_F(SteeringTest, TheLookAheadOnlyChangesTheDistances) {
    const int slot = PlaceEnemy(5, 5, 0);
    PutHeroine(100, 160);
    g_Maze[6][5].wall = 1;
    EXPECT_EQ(ChooseHeading(slot, 0, false, 1), ChooseHeading(slot, 0, false, 2));
    EXPECT_NE(ChooseHeading(slot, 0, false, 1), 0);
}

TEST_F(SteeringTest, AWanderInADeadEndDrawsAnyOfTheFourHeadings) {
    g_Maze[6][5].wall = g_Maze[5][4].wall = g_Maze[5][6].wall = 1;
    const int slot = PlaceEnemy(5, 5, 0);  // travelling up into the dead end
    std::set<int> seen;
    // Down is open but is the reverse, so the draw falls back to all four headings, walled ones
    // included; the fixed seed makes the 40 draws repeatable.
    for (int i = 0; i < 40; ++i)
        seen.insert(ChooseWanderHeading(slot));
    EXPECT_EQ(seen, (std::set<int>{0, 90, 180, 270}));
}

TEST_F(SteeringTest, AWanderNeverReversesWhileAnotherWayIsOpen) {
    const int slot = PlaceEnemy(5, 5, 0);
    g_Actors[slot].prevDirection = kDirLeft;
    for (int i = 0; i < 40; ++i) {
        const int h = ChooseWanderHeading(slot);
        EXPECT_NE(h, 180);  // against direction up
        EXPECT_NE(h, 270);  // against the earlier direction left
    }
}

TEST_F(SteeringTest, AnOccupiedNeighbourIsTakenOnlyWithoutAFreeWay) {
    g_Maze[5][4].wall = g_Maze[5][6].wall = 1;
    const int slot = PlaceEnemy(5, 5, 0);
    SpawnActor(kActorLindle, 5, 6, 0);
    // The way up holds an enemy and the way down is the reverse: second pass takes up.
    EXPECT_EQ(ChooseWanderHeading(slot), 0);
    // A free way on the left now satisfies the first pass, so the occupied cell above is not
    // considered.
    g_Maze[5][4].wall = 0;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ChooseWanderHeading(slot), 90);
}

TEST_F(SteeringTest, TheVariantsAvoidTheHeroineAndHoles) {
    g_Maze[5][6].wall = 1;
    const int slot = PlaceEnemy(5, 5, 0);
    PutHeroine(100, 120);  // in the cell above
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ChooseWanderHeadingAvoidPlayer(slot), 90);
    // With her gone the way up is free again, and the hole on the left decides the next draws.
    PutHeroine(300, 300);
    DigHole(4, 5);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ChooseWanderHeadingAvoidHoles(slot), 0);
    // With the way up walled too every candidate is closed in both passes: any of the four.
    g_Maze[6][5].wall = 1;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(ChooseWanderHeadingAvoidHoles(slot));
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SteeringTest, WithoutALeaderTheFollowersWanderOrSteerByTheHeroine) {
    // Slot 0 is the heroine's, so 0 here can stand for no leader. She is put 200 units to the
    // right, then 40.
    ASSERT_EQ(g_LeaderSlot, 0);
    const int slot = PlaceEnemy(5, 5, 0);
    PutHeroine(300, 100);
    SteerTowardLeaderUnlessNearPlayer(slot);
    EXPECT_EQ(g_Actors[slot].targetAngle, 270);  // toward her, more than 60 away
    g_Actors[slot].targetAngle = 0;
    PutHeroine(140, 100);
    SteerTowardLeaderUnlessNearPlayer(slot);
    EXPECT_EQ(g_Actors[slot].targetAngle, 90);  // away from her within 60
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonNone);
}

TEST_F(SteeringTest, ChaseAndFleeLeaveTheirBalloonUpEvenWhenTheyWander) {
    // The one open way, right, is the reverse of heading 90, which drives the chase and the flee
    // into wandering.
    g_Maze[6][5].wall = g_Maze[4][5].wall = g_Maze[5][4].wall = 1;
    const int slot = PlaceEnemy(5, 5, 90);
    PutHeroine(300, 100);
    SteerChasePlayer(slot);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonAlert);
    EXPECT_EQ(g_Actors[slot].balloonObject, kAlertBalloonBase + kActorTasker);
    SteerFleePlayer(slot);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonFlee);
    EXPECT_EQ(g_Actors[slot].balloonObject, kFleeBalloonBase + kActorTasker);
    EXPECT_FALSE(IsObjectVisible(kAlertBalloonBase + kActorTasker));
    EXPECT_TRUE(IsObjectVisible(kFleeBalloonBase + kActorTasker));
    SteerWander(slot);
    EXPECT_EQ(g_Actors[slot].balloonKind, kBalloonNone);
    EXPECT_FALSE(IsObjectVisible(kFleeBalloonBase + kActorTasker));
}

// A turnAlternate of 0 asks for a turn and becomes 1; the next call goes straight on and puts it
// back to 0.
TEST_F(SteeringTest, TheTurnRuleTurnsAtEverySecondJunction) {
    const int slot = PlaceEnemy(5, 5, 0);
    SteerTurnLeftFirst(slot);
    EXPECT_EQ(g_Actors[slot].targetAngle, 90);
    EXPECT_EQ(g_Actors[slot].turnAlternate, 1);
    SteerTurnLeftFirst(slot);
    EXPECT_EQ(g_Actors[slot].targetAngle, 90);
    EXPECT_EQ(g_Actors[slot].turnAlternate, 0);
    // The turn is taken from the heading chosen last: right of 90 is 0, whereas right of the
    // starting heading would be 270.
    SteerTurnRightFirst(slot);
    EXPECT_EQ(g_Actors[slot].targetAngle, 0);
}

TEST_F(SteeringTest, TheTurnRuleWandersWhenTheChosenWayHoldsTheHeroine) {
    g_Maze[5][4].wall = 1;  // no way left
    const int slot = PlaceEnemy(5, 5, 0);
    PutHeroine(100, 120);  // straight ahead
    // Left is walled, up holds the heroine and down is the reverse, so the wander has just 270 to
    // take.
    SteerTurnLeftFirst(slot);
    EXPECT_EQ(g_Actors[slot].targetAngle, 270);
    EXPECT_EQ(g_Actors[slot].turnAlternate, 0);
}

TEST_F(SteeringTest, StraightOrWanderKeepsAnOpenWay) {
    const int slot = PlaceEnemy(5, 5, 90);
    SteerStraightOrWander(slot);
    EXPECT_EQ(g_Actors[slot].targetAngle, 90);
    g_Maze[5][4].wall = 1;
    SteerStraightOrWanderAlt(slot);
    EXPECT_NE(g_Actors[slot].targetAngle, 90);
}

}  // namespace
