/*
 * Tests the gallery: a grid of five heroines and a back entry, the sample picture opened from it,
 * and the scrolling viewer for the full picture. Treasures taken in the stages set a level from 0
 * to 4 per heroine, and the level decides which portrait and sample appear and whether a second
 * confirm closes the sample or opens the viewer. Tests set the treasures before SetScene, place
 * the cursor through its globals, and then run single steps. Sprites and images are checked by
 * their fixed numbers. A step that takes a button can wait for its release, so such tests script
 * the release before they call it.
 */
#include <string>

#include "scenes_fixture.h"

namespace {

using testing_support::WritePng;

class GalleryTest : public ScenesTest {
  protected:
    void TakeTreasures(std::initializer_list<int> stages) {
        for (int stage : stages)
            g_TreasureTaken[stage] = 1;
    }
    // Gives null for a sprite that does not exist, which the tests also use to check that one was
    // removed.
    const engine::Sprite* Sprite(int id) { return State().sprites.Find(id); }
    void Step() {
        RunGalleryStep();
        Sync();
    }
    // Presses a button for one step; the release waits end once it is let go.
    void PressConfirm() {
        // The key must be set to come up by itself, since the step does not return to the test
        // while it waits for the release. The script is dropped afterwards so that it cannot act
        // on later input.
        Hold(scan::kSpace);
        ReleaseAfterPolls(40);
        RunGalleryStep();
        backend_.SetInputScript(nullptr);
    }
};

TEST_F(GalleryTest, LevelsAndPortraitsFollowTheTreasuresTaken) {
    // Each heroine h owns the four stages from 4 * h, and the level is the number taken. Stages 0
    // and 1 give heroine 0 level 2, stage 5 gives heroine 1 level 1, and 16 to 19 give heroine 4
    // level 4.
    TakeTreasures({0, 1, 5, 16, 17, 18, 19});
    SetScene(kSceneGallery);
    const int expected[] = {2, 1, 0, 0, 4};
    for (int h = 0; h < 5; ++h)
        EXPECT_EQ(g_GalleryLevel[h], expected[h]) << h;
    ASSERT_NE(Sprite(7), nullptr);
    // The portrait of heroine h is sprite 7 + h and its placeholder sprite 2 + h. Levels 2, 1 and
    // 4 show images 72, 73 and 71; level 0 creates no portrait.
    EXPECT_EQ(Sprite(7)->image, 72);  // black and white
    EXPECT_EQ(Sprite(8)->image, 73);
    EXPECT_EQ(Sprite(9), nullptr);  // placeholder only
    EXPECT_EQ(Sprite(10), nullptr);
    EXPECT_EQ(Sprite(11)->image, 71);  // in colour
    // Portraits lie over their placeholders, at the same place.
    EXPECT_GT(Sprite(7)->order, Sprite(6)->order);
    EXPECT_EQ(Sprite(2)->x, Sprite(7)->x);
    EXPECT_EQ(Sprite(6)->x, 450);
    EXPECT_EQ(Sprite(6)->y, 285);
    EXPECT_EQ(Sprite(1)->image, 78);
    EXPECT_EQ(State().camera.viewX2, 1);
}

struct CursorMove {
    int column, row;
    Direction direction;
    int toColumn, toRow;
};

class GalleryMoveTest : public GalleryTest, public ::testing::WithParamInterface<CursorMove> {};

TEST_P(GalleryMoveTest, MovesTheCursorOverTheGrid) {
    const CursorMove m = GetParam();
    // The cursor is moved without entering the scene, as the rule needs only the two globals and
    // the direction.
    g_GalleryColumn = m.column;
    g_GalleryRow = m.row;
    MoveGalleryCursor(m.direction);
    EXPECT_EQ(g_GalleryColumn, m.toColumn);
    EXPECT_EQ(g_GalleryRow, m.toRow);
}

// Row 0 holds heroines 0 to 2, row 1 holds 3 and 4, and row 2 only the back entry, so the heroine
// is row * 3 + column. Left and right wrap within a row. Up and down must land on a cell that
// exists: column 2 of row 0 goes down to column 1, as row 1 has no column 2.
INSTANTIATE_TEST_SUITE_P(Grid, GalleryMoveTest,
                         ::testing::Values(CursorMove{0, 1, kDirLeft, 1, 1},   // heroine 3 -> 4
                                           CursorMove{1, 1, kDirRight, 0, 1},  // heroine 4 -> 3
                                           CursorMove{0, 2, kDirUp, 1, 1},     // back -> heroine 4
                                           CursorMove{2, 0, kDirDown, 1, 1},   // heroine 2 -> 4
                                           CursorMove{0, 0, kDirDown, 0, 1},   // heroine 0 -> 3
                                           CursorMove{1, 0, kDirDown, 0, 1},   // heroine 1 -> 3
                                           CursorMove{0, 0, kDirUp, 0, 2},     // heroine 0 -> back
                                           CursorMove{0, 2, kDirDown, 0, 0},   // back -> heroine 0
                                           CursorMove{1, 1, kDirUp, 1, 0},     // heroine 4 -> 1
                                           CursorMove{1, 1, kDirDown, 0, 2},   // heroine 4 -> back
                                           CursorMove{0, 0, kDirLeft, 2, 0},   // heroine 0 -> 2
                                           CursorMove{2, 0, kDirRight, 0, 0},  // heroine 2 -> 0
                                           CursorMove{0, 2, kDirLeft, 0, 2},   // back stays
                                           CursorMove{0, 2, kDirRight, 0, 2}));

TEST_F(GalleryTest, TheCursorMovesOncePerPressAndIsPlacedByTheTable) {
    SetScene(kSceneGallery);
    EXPECT_EQ(Sprite(14)->x, 130);
    EXPECT_EQ(Sprite(14)->backSave, 1);
    Hold(scan::kDown);
    // Four frames with the key held must move the cursor one row only. Its place and angle then
    // come from the entry for heroine 3.
    for (int frame = 0; frame < 4; ++frame)
        Step();
    EXPECT_EQ(g_GalleryRow, 1);
    EXPECT_EQ(g_GalleryColumn, 0);
    EXPECT_EQ(Sprite(14)->x, 355);
    EXPECT_EQ(Sprite(14)->y, 370);
    EXPECT_FLOAT_EQ(Sprite(14)->angle, 270);
    Release(scan::kDown);
    // A step with the key up is needed here; without it the next press would count as the same
    // one.
    Step();
    Hold(scan::kDown);
    Step();
    EXPECT_EQ(g_GalleryRow, 2);
    EXPECT_EQ(Sprite(14)->x, 620);
    EXPECT_EQ(Sprite(14)->y, 515);
    EXPECT_FLOAT_EQ(Sprite(14)->angle, 90);
}

TEST_F(GalleryTest, SampleBelowFullLevelOpensAndConfirmClosesIt) {
    // Level 3 is one short of full, so the sample opens without an overlay and the second confirm
    // closes it instead of opening the viewer.
    TakeTreasures({12, 13, 14});  // heroine 3 at level 3
    WritePng("media/cgmode/pirell_sam03.png", 33, 4, 0, 0, 0);
    SetScene(kSceneGallery);
    g_GalleryColumn = 0;
    g_GalleryRow = 1;
    PressConfirm();
    EXPECT_EQ(g_GallerySampleOpen, 1);
    EXPECT_EQ(g_GallerySelected, 3);
    EXPECT_EQ(GetImageWidth(61), 33);
    ASSERT_NE(Sprite(12), nullptr);
    EXPECT_EQ(Sprite(12)->x, 218);
    EXPECT_EQ(Sprite(12)->y, 50);
    // The grid and the cursor are hidden, not deleted, while the sample is open, so closing it
    // only has to show them again.
    EXPECT_FALSE(Sprite(14)->visible);
    EXPECT_FALSE(Sprite(2)->visible);
    PressConfirm();
    EXPECT_EQ(g_GallerySampleOpen, 0);
    EXPECT_EQ(Sprite(12), nullptr);
    EXPECT_TRUE(Sprite(14)->visible);
    EXPECT_EQ(g_SceneState, kSceneGallery);
}

TEST_F(GalleryTest, LevelZeroOpensTheFirstSample) {
    WritePng("media/cgmode/tamsel_sam00.png", 30, 4, 0, 0, 0);
    SetScene(kSceneGallery);
    // Row 0, column 1 is heroine 1. With no treasure taken her level is 0, and the level is the
    // number in the sample's file name.
    g_GalleryColumn = 1;
    PressConfirm();
    EXPECT_EQ(GetImageWidth(61), 30);
}

TEST_F(GalleryTest, FullLevelFadesInTheOverlayAndConfirmOpensTheViewer) {
    TakeTreasures({8, 9, 10, 11});  // heroine 2
    WritePng("media/cgmode/ludra_sam04.png", 34, 4, 0, 0, 0);
    WritePng("media/cgmode/ludra_sam05.png", 35, 4, 0, 0, 0);
    WritePng("media/cgmode/ludra.png", 1100, 800, 0, 0, 0);
    SetScene(kSceneGallery);
    g_GalleryColumn = 2;
    const uint64_t before = Frames();
    PressConfirm();
    // The whole fade runs inside the one step that opens the sample: 18 frames pass before it
    // returns, and the overlay is then fully opaque.
    EXPECT_EQ(Frames() - before, 18u);
    EXPECT_EQ(GetImageWidth(61), 34);
    EXPECT_EQ(GetImageWidth(79), 35);
    ASSERT_NE(Sprite(13), nullptr);
    EXPECT_EQ(Sprite(13)->alpha, 255);
    EXPECT_EQ(Sprite(13)->x, 150);
    EXPECT_EQ(Sprite(13)->y, 118);
    PressConfirm();
    EXPECT_EQ(g_SceneState, kSceneGalleryPicture);
    EXPECT_EQ(Sprite(13), nullptr);
    EXPECT_EQ(IsImageLoaded(79), 0);
    // The viewer reuses image 61 and sprite 1. The width changes from 34, the sample, to 1100, the
    // full picture, which shows that the image was replaced.
    EXPECT_EQ(Sprite(1)->image, 61);
    EXPECT_EQ(GetImageWidth(61), 1100);
    EXPECT_EQ(State().camera.viewX2, 800);
}

TEST_F(GalleryTest, CancelClosesTheSampleAndItsOverlay) {
    TakeTreasures({0, 1, 2, 3});
    SetScene(kSceneGallery);
    // The cursor starts on heroine 0, whose four treasures give the full level, so both the sample
    // and its overlay are open before the cancel.
    PressConfirm();
    ASSERT_NE(Sprite(13), nullptr);
    Input().fireB = true;
    ReleaseAfterPolls(40);
    RunGalleryStep();
    EXPECT_EQ(g_GallerySampleOpen, 0);
    EXPECT_EQ(Sprite(12), nullptr);
    EXPECT_EQ(Sprite(13), nullptr);
    EXPECT_EQ(g_SceneState, kSceneGallery);
}

TEST_F(GalleryTest, BackEntryAndCancelReturnToTheTitle) {
    // Three ways out of the grid with no sample open. Cancel leaves the scene here, while with a
    // sample open it only closes that sample.
    const struct {
        const char* name;
        bool back;
        int key;
        bool fireB;
    } cases[] = {{"back entry", true, scan::kSpace, false},
                 {"escape", false, scan::kEscape, false},
                 {"button B", false, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for each case so that the cursor row and the button set by the previous one do
        // not carry over.
        SetUp();
        SetScene(kSceneGallery);
        if (c.back) g_GalleryRow = 2;
        if (c.key != 0) Hold(c.key);
        Input().fireB = c.fireB;
        ReleaseAfterPolls(40);
        RunGalleryStep();
        EXPECT_EQ(g_SceneState, kSceneTitle);
        for (int sprite = 1; sprite <= 14; ++sprite)
            EXPECT_EQ(GetSpriteExist(sprite), 0) << sprite;
        for (int image = 61; image <= 79; ++image)
            EXPECT_EQ(IsImageLoaded(image), 0) << image;
        backend_.SetInputScript(nullptr);
        ReleaseAll();
    }
}

TEST_F(GalleryTest, EnteringDropsTheTitleMusic) {
    testing_support::WriteWav("media/bgm/title.mp3", 5000);
    LoadMusic("media\\bgm\\title.mp3", 1);
    // The title scene is not run here, so its music is started by hand to give the gallery
    // something to drop.
    LoopMusic(1);
    SetScene(kSceneGallery);
    EXPECT_EQ(GetMusicExist(1), 0);
}

// The end positions are zero or negative, because the picture moves left or up as the view pans
// right or down.
struct PanCase {
    int heroine;
    int key;
    int x, y;  // after 400 frames held
};

class ViewerPanTest : public GalleryTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(ViewerPanTest, PansTwoPixelsAFrameWithinThePicture) {
    const PanCase c = GetParam();
    g_GallerySelected = c.heroine;
    SetScene(kSceneGalleryPicture);
    Hold(c.key);
    RunGalleryPictureStep();
    const int firstX = g_GalleryScrollX, firstY = g_GalleryScrollY;
    // A single step moves 2 pixels along one axis, or none if the picture cannot move that way.
    EXPECT_EQ(std::abs(firstX) + std::abs(firstY), (c.x != 0 || c.y != 0) ? 2 : 0);
    // 400 steps of 2 pixels could cover 800, more than the largest limit of 500, so the final
    // position shows the clamp and not the time held.
    for (int frame = 0; frame < 400; ++frame) {
        RunGalleryPictureStep();
        Sync();
    }
    EXPECT_EQ(g_GalleryScrollX, c.x);
    EXPECT_EQ(g_GalleryScrollY, c.y);
    EXPECT_EQ(Sprite(1)->x, c.x);
    EXPECT_EQ(Sprite(1)->y, c.y);
    // And back to the start.
    Release(c.key);
    // The cases hold only down or right, so anything but down is undone with left. The 400 steps
    // again overshoot, which checks the clamp at 0.
    Hold(c.key == scan::kDown ? scan::kUp : scan::kLeft);
    for (int frame = 0; frame < 400; ++frame)
        RunGalleryPictureStep();
    EXPECT_EQ(g_GalleryScrollX, 0);
    EXPECT_EQ(g_GalleryScrollY, 0);
}

// The limit is the part of the picture outside the 800 by 600 screen. For heroine 2 a picture of
// 1100 by 800 leaves 300 and 200. Heroine 4 cannot move sideways at all.
INSTANTIATE_TEST_SUITE_P(Pictures, ViewerPanTest,
                         ::testing::Values(PanCase{2, scan::kRight, -300, 0},
                                           PanCase{2, scan::kDown, 0, -200},
                                           PanCase{0, scan::kDown, 0, -500},
                                           PanCase{4, scan::kRight, 0, 0}));

TEST_F(GalleryTest, AnyButtonLeavesTheViewerWithTheCursorOnHeroineZero) {
    for (int code : {scan::kSpace, scan::kEscape}) {
        SetUp();
        TakeTreasures({16, 17, 18, 19});
        SetScene(kSceneGallery);
        g_GalleryColumn = 1;
        g_GalleryRow = 1;
        // The first confirm opens the sample and the second enters the viewer, which works only
        // because stages 16 to 19 give heroine 4 the full level.
        PressConfirm();
        PressConfirm();
        ASSERT_EQ(g_SceneState, kSceneGalleryPicture);
        EXPECT_EQ(g_GallerySelected, 4);
        Hold(code);
        ReleaseAfterPolls(40);
        RunGalleryPictureStep();
        EXPECT_EQ(g_SceneState, kSceneGallery);
        // The cursor does not return to heroine 4, from whom the viewer was opened, but goes back
        // to the first cell.
        EXPECT_EQ(g_GalleryColumn, 0);
        EXPECT_EQ(g_GalleryRow, 0);
        EXPECT_EQ(g_GallerySampleOpen, 0);
        EXPECT_EQ(State().camera.viewX2, 1);
        backend_.SetInputScript(nullptr);
        ReleaseAll();
    }
}

}  // namespace
