/*
 * Checks the life of a hole: digging opens it at depth 0, deepening takes it to 5, filling brings
 * it back up and finally closes it, burying whoever is inside. The maze cell holds a flag and an
 * index into g_Holes, and that same index picks the hole's model and marker objects, so maze,
 * record and scene have to agree after each step. AnimateHoles moves the marker along once per
 * call and hides a closed hole's model when its closing frames are done, which frees the slot.
 * Tests read the records, the objects and the sounds that play.
 */
#include <gtest/gtest.h>

#include "stage/actor_anim.h"
#include "stageplay/play_fixture.h"

namespace {

class HolesTest : public PlayFixture {
  protected:
    static const HoleRecord& HoleAt(int col, int row) {
        return g_Holes[g_Maze[row][col].holeIndex];
    }
    static int HoleIndexAt(int col, int row) { return g_Maze[row][col].holeIndex; }
    // A trapped enemy of type `type` in a hole of depth `depth` at (col, row).
    static int TrapEnemy(int col, int row, int depth) {
        // The trap is built by hand, without ResolveActorCollisions. The hole's occupant, the
        // enemy's trapped flag and its animation must be set together, since the hole code and the
        // enemy code each look at their own side of it.
        const int slot = SpawnActor(kActorPobbin, col, row, 0);
        DigHole(col, row);
        for (int d = 0; d < depth; ++d)
            DeepenHole(col, row);
        HoleRecord& hole = g_Holes[g_Maze[row][col].holeIndex];
        hole.occupant = slot;
        g_Actors[slot].trapped = 1;
        SetActorAnimation(slot, kAnimTrapped);
        return slot;
    }
};

TEST_F(HolesTest, DigOpensADepthZeroHoleWithItsModelShownAndMarkerHidden) {
    DigHole(4, 7);
    ASSERT_EQ(g_Maze[7][4].hasHole, 1);
    const int i = HoleIndexAt(4, 7);
    EXPECT_EQ(i, 0);
    const HoleRecord& hole = g_Holes[i];
    EXPECT_EQ(hole.active, 1);
    EXPECT_EQ(hole.depth, 0);
    // 0 can stand for "nobody" because slot 0 belongs to the heroine.
    EXPECT_EQ(hole.occupant, 0);
    EXPECT_EQ(hole.markerStep, kMarkerIdle);
    const engine::Object& model = Object(kHoleModelBase + i);
    EXPECT_TRUE(model.visible);
    EXPECT_FLOAT_EQ(model.position.x, 80.0f);
    EXPECT_FLOAT_EQ(model.position.y, 140.0f);
    EXPECT_FLOAT_EQ(model.position.z, -10.0f);
    EXPECT_FLOAT_EQ(model.frame, 10.0f);
    EXPECT_FLOAT_EQ(model.speed, 50.0f);
    const engine::Object& marker = Object(kHoleMarkerBase + i);
    EXPECT_FALSE(marker.visible);
    EXPECT_FLOAT_EQ(marker.position.z, -20.0f);
    EXPECT_EQ(CountActiveHoles(), 1);
}

TEST_F(HolesTest, AnEleventhDigChangesNothing) {
    // Fills all ten slots with holes in row 2, columns 0 to 9. The next dig finds no free slot and
    // must leave the maze cell unmarked too, or it would point to a hole that doesn't exist.
    for (int col = 0; col < kHoleSlots; ++col)
        DigHole(col, 2);
    ASSERT_EQ(CountActiveHoles(), 10);
    DigHole(12, 2);
    EXPECT_EQ(g_Maze[2][12].hasHole, 0);
    EXPECT_EQ(CountActiveHoles(), 10);
}

TEST_F(HolesTest, DigOutsideTheGridDoesNothing) {
    // One column below the grid and one row past its end: the coordinates have to be checked
    // before they index g_Maze.
    DigHole(-1, 3);
    DigHole(3, 16);
    EXPECT_EQ(CountActiveHoles(), 0);
}

TEST_F(HolesTest, AClosedSlotIsFreeAgainOnlyOnceItsModelReachedFrameFive) {
    DigHole(1, 1);
    FillHole(1, 1);  // depth 0 -> closes
    EXPECT_EQ(g_Maze[1][1].hasHole, 0);
    EXPECT_EQ(CountActiveHoles(), 0);
    EXPECT_TRUE(Object(kHoleModelBase).visible);
    // The maze cell is free at once, but slot 0 is still showing its closing model, so this hole
    // gets slot 1.
    DigHole(2, 2);
    EXPECT_EQ(HoleIndexAt(2, 2), 1);
    // The closing frames 0 to 5 play at 50 percent: ten frames.
    for (int i = 0; i < 10; ++i) {
        AnimateHoles();
        Sync();
    }
    // The ten frames have brought the model to frame 5. This extra call notices it and hides the
    // model, and the next dig takes slot 0 again.
    AnimateHoles();
    EXPECT_FALSE(Object(kHoleModelBase).visible);
    DigHole(3, 3);
    EXPECT_EQ(HoleIndexAt(3, 3), 0);
}

TEST_F(HolesTest, DeepeningStopsAtFiveAndRestartsTheKindFiveMarker) {
    DigHole(5, 5);
    for (int d = 1; d <= 5; ++d) {
        StopAllSounds();
        DeepenHole(5, 5);
        EXPECT_TRUE(IsPlaying(3));
        EXPECT_EQ(HoleAt(5, 5).depth, d);
        EXPECT_EQ(HoleAt(5, 5).markerKind, d);
    }
    StopAllSounds();
    // A step of 7 set by hand makes the restart visible: a further deepening keeps depth and kind
    // at 5, plays no sound and sets the step back to 0.
    g_Holes[HoleIndexAt(5, 5)].markerStep = 7;
    DeepenHole(5, 5);
    EXPECT_EQ(HoleAt(5, 5).depth, 5);
    EXPECT_EQ(HoleAt(5, 5).markerKind, 5);
    EXPECT_EQ(HoleAt(5, 5).markerStep, 0);
    EXPECT_FALSE(IsPlaying(3));
    EXPECT_TRUE(Object(kHoleMarkerBase + HoleIndexAt(5, 5)).visible);
}

TEST_F(HolesTest, FillingAnOccupiedHoleShrinksTheOccupant) {
    const int slot = TrapEnemy(6, 6, 3);
    StopAllSounds();
    FillHole(6, 6);
    EXPECT_TRUE(IsPlaying(1));
    const HoleRecord& hole = HoleAt(6, 6);
    EXPECT_EQ(hole.depth, 2);
    // Kinds 6 to 10 run kinds 5 to 1 backwards, so the kind for filling is 11 minus the one being
    // undone: coming up from depth 3 gives 11 - 3 = 8.
    EXPECT_EQ(hole.markerKind, 8);
    EXPECT_EQ(hole.markerStep, 0);
    EXPECT_FLOAT_EQ(Object(g_Actors[slot].objectId).scale.x, 40.0f);
    EXPECT_FLOAT_EQ(Object(g_Actors[slot].objectId).scale.z, 40.0f);
}

TEST_F(HolesTest, FillingBelowZeroBuriesTheOccupant) {
    // At depth 0 there is nothing left to fill, so a single fill closes the hole over the enemy.
    // Sound 2 replaces the usual fill sound 1, and the capture is counted.
    const int slot = TrapEnemy(6, 6, 0);
    StopAllSounds();
    FillHole(6, 6);
    EXPECT_TRUE(IsPlaying(2));
    EXPECT_FALSE(IsPlaying(1));
    EXPECT_EQ(g_Actors[slot].animState, kAnimDefeated);
    EXPECT_EQ(g_CaptureCount, 1);
    EXPECT_EQ(g_Maze[6][6].hasHole, 0);
    EXPECT_EQ(CountActiveHoles(), 0);
}

TEST_F(HolesTest, FillingAnEmptyDepthZeroHoleOnlyRemovesIt) {
    DigHole(6, 6);
    StopAllSounds();
    FillHole(6, 6);
    EXPECT_FALSE(IsPlaying(1));
    EXPECT_FALSE(IsPlaying(2));
    EXPECT_EQ(g_CaptureCount, 0);
    EXPECT_EQ(g_Maze[6][6].hasHole, 0);
    const engine::Object& model = Object(kHoleModelBase);
    // The model stays for now and plays once up to frame 5 to show the hole closing.
    EXPECT_EQ(model.play, engine::PlayMode::kOnce);
    EXPECT_FLOAT_EQ(model.playEnd, 5.0f);
}

TEST_F(HolesTest, OperationsOnACellWithoutAHoleDoNothing) {
    // The cell has no hole, so its index must not be used; the call further down adds a cell
    // outside the grid.
    DeepenHole(3, 3);
    FillHole(3, 3);
    RemoveHole(3, 3);
    DeepenHole(-4, 30);
    EXPECT_EQ(CountActiveHoles(), 0);
    EXPECT_EQ(g_CaptureCount, 0);
}

TEST_F(HolesTest, ActionDelayDependsOnOccupantAndPower) {
    DigHole(2, 2);
    TrapEnemy(4, 4, 1);
    const int empty = HoleIndexAt(2, 2);
    const int occupied = HoleIndexAt(4, 4);
    // An occupied hole takes longer to work on than an empty one, and power halves both: 600 to
    // 300 and 400 to 200.
    EXPECT_EQ(GetHoleActionDelay(occupied), 600);
    EXPECT_EQ(GetHoleActionDelay(empty), 400);
    g_Actors[0].powered = 1;
    EXPECT_EQ(GetHoleActionDelay(occupied), 300);
    EXPECT_EQ(GetHoleActionDelay(empty), 200);
}

TEST(InterpolateTenthsTest, RunsFromTheFirstToTheSecondValue) {
    EXPECT_FLOAT_EQ(InterpolateTenths(225, 180, 0), 225.0f);
    EXPECT_FLOAT_EQ(InterpolateTenths(225, 180, 10), 180.0f);
    // Step 5 of 10 is halfway: 20 + (40 - 20) * 5 / 10 = 30.
    EXPECT_FLOAT_EQ(InterpolateTenths(20, 40, 5), 30.0f);
}

struct MarkerCase {
    int kind;
    int step;
    float rotation;
    float height;
    float scale;
};

// Joins the hole fixture with the parameter interface, so each case runs on a fresh play state.
class MarkerTest : public HolesTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerTest, PlacesTheMarkerByKindAndStep) {
    const MarkerCase& c = GetParam();
    DigHole(3, 4);
    HoleRecord& hole = g_Holes[0];
    hole.markerKind = c.kind;
    hole.markerStep = c.step;
    // One call places the marker for the current step and then advances it, which is why the step
    // ends at c.step + 1.
    AnimateHoles();
    const engine::Object& marker = Object(kHoleMarkerBase);
    EXPECT_FLOAT_EQ(marker.angle.x, c.rotation);
    EXPECT_FLOAT_EQ(marker.angle.y, 0.0f);
    EXPECT_FLOAT_EQ(marker.angle.z, c.rotation);
    EXPECT_FLOAT_EQ(marker.position.x, 60.0f);
    EXPECT_FLOAT_EQ(marker.position.y, 80.0f);
    // Height is taken off the base of -10, so a height of 10 puts the marker at z = -20.
    EXPECT_FLOAT_EQ(marker.position.z, -10.0f - c.height);
    EXPECT_FLOAT_EQ(marker.scale.x, c.scale);
    EXPECT_FLOAT_EQ(marker.scale.z, c.scale);
    EXPECT_EQ(hole.markerStep, c.step + 1);
}

// Each kind runs its values over steps 0 to 10. Kind 2 turns from 180 to 135 and grows from 20 to
// 40, so step 3 gives 180 - 13.5 = 166.5 and 20 + 6 = 26. Kind 6 starts where kind 5 ends, and
// kind 10 ends where kind 1 starts.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MarkerTest,
    ::testing::Values(MarkerCase{1, 0, 225, 5, 20}, MarkerCase{1, 10, 180, 10, 20},
                      MarkerCase{5, 10, 0, 10, 100}, MarkerCase{3, 5, 112.5f, 10, 50},
                      MarkerCase{6, 0, 0, 10, 100}, MarkerCase{10, 10, 225, 5, 20},
                      MarkerCase{2, 3, 166.5f, 10, 26}));

TEST_F(HolesTest, AMarkerAtRestOrOfAnUnknownKindStaysPut) {
    DigHole(3, 4);
    // An odd position serves as a mark that any placing by AnimateHoles would overwrite.
    PositionObject(kHoleMarkerBase, 1, 2, 3);
    AnimateHoles();  // idle after the dig
    EXPECT_FLOAT_EQ(Object(kHoleMarkerBase).position.x, 1.0f);
    // No placing is defined for kind 0, so the marker stays where it is, although its step still
    // counts up.
    g_Holes[0].markerKind = 0;
    g_Holes[0].markerStep = 0;
    AnimateHoles();
    EXPECT_FLOAT_EQ(Object(kHoleMarkerBase).position.x, 1.0f);
    EXPECT_EQ(g_Holes[0].markerStep, 1);
}

TEST_F(HolesTest, CountsOpenHolesButNotClosingOnes) {
    DigHole(1, 1);
    DigHole(2, 2);
    FillHole(2, 2);
    EXPECT_EQ(CountActiveHoles(), 1);
}

}  // namespace
