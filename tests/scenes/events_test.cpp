/*
 * Tests the paged picture scenes: the opening and the intermission, which lead into stage play,
 * and the ending, which leads to the title. A test writes small PNG files, enters a scene with
 * SetScene, sets the page and the input, and then calls the scene's step function by hand. Results
 * are read from the global page, latch and scene state and from the 2D operations recorded for the
 * frame. Opening and ending are expected to hold their thirteen files in images 44 to 56 and the
 * noise overlays in 57 and 58. A page turn or a skip is made in one step and takes effect in the
 * next, so several tests step twice.
 */
#include <optional>
#include <string>

#include "scenes_fixture.h"

namespace {

using testing_support::WritePng;

// The order matters, because the index plus 44 is the image number the tests expect. Three
// pictures come first (44 to 46), then ten dialogues: entry 3 is image 47 and entry 12 is image
// 56.
const char* const kOpeningFiles[] = {"オープニング1", "オープニング2", "オープニング3", "台詞OP1_1",
                                     "台詞OP2_1",     "台詞OP3_1",     "台詞OP3_2",     "台詞OP3_3",
                                     "台詞OP3_4",     "台詞OP3_5",     "台詞OP3_6",     "台詞OP3_7",
                                     "台詞OP3_8"};
// Laid out like the opening list, but the dialogues are split differently over the pictures.
// "台詞ED2_1" is entry 6, hence image 50, which pages 9 and 10 expect together with picture 45.
const char* const kEndingFiles[] = {"エンディング1", "エンディング2", "エンディング3", "台詞ED1_1",
                                    "台詞ED1_2",     "台詞ED1_3",     "台詞ED2_1",     "台詞ED2_2",
                                    "台詞ED3_1",     "台詞ED3_2",     "台詞ED3_3",     "台詞ED3_4",
                                    "台詞ED3_5"};

// A part that the step did not draw keeps its default, so a missing paste reads as image 0 and a
// missing box as kNoDialogueBox.
struct DrawnPage {
    int picture = 0, dialogue = 0;
    int boxTop = kNoDialogueBox;
    int overlay = 0;
};

class EventsTest : public ScenesTest {
  protected:
    // The page and the latch are globals that outlive a test. Without the reset, a latch left set
    // by one test could swallow the first confirm of the next.
    void SetUp() override {
        ScenesTest::SetUp();
        g_EventPage = 0;
        g_EventPageLatch = 0;
    }
    // Every picture of a scene, each of its own width so that a test can tell which file an
    // image came from.
    void WriteScene(const char* const (&names)[13]) {
        // The parameter is a reference to an array of exactly 13 names, so a list of another
        // length does not compile. Widths run from 10 for entry 0 to 22 for entry 12.
        for (int i = 0; i < 13; ++i)
            WritePng(std::string("media/event/") + names[i] + ".png", 10 + i, 4, 0, 0, 0);
        WritePng("media/event/noise_a.png", 4, 4, 0, 0, 0);
        WritePng("media/event/noise_b.png", 4, 4, 0, 0, 0);
    }
    // The page, box and overlay drawn by one step, read from the frame's 2D operations.
    DrawnPage Draw(void (*step)()) {
        // The sync comes before the step and not after it, so that the operations read below are
        // those of the step just run.
        Sync();
        step();
        DrawnPage page;
        int pastes = 0;
        for (const engine::DrawOp& op : State().drawOps) {
            // The box spans the full width down to the bottom edge, so its top is the one value
            // that differs between pages and the only one returned.
            if (op.kind == engine::DrawOp::Kind::kBox) {
                EXPECT_EQ(op.x1, 0);
                EXPECT_EQ(op.x2, 800);
                EXPECT_EQ(op.y2, 600);
                EXPECT_EQ(op.color, (std::array<uint8_t, 3>{0, 0, 0}));
                page.boxTop = op.y1;
            } else if (op.kind == engine::DrawOp::Kind::kPaste) {
                // Pastes carry no label, so they are told apart by kind and order: a transparent
                // one is the noise overlay, the first opaque one the picture, a later one the
                // dialogue at row 499.
                if (op.transparent) {
                    page.overlay = op.image;
                } else if (pastes++ == 0) {
                    page.picture = op.image;
                } else {
                    EXPECT_EQ(op.y1, 499);
                    page.dialogue = op.image;
                }
            }
        }
        return page;
    }
};

struct PageCase {
    bool ending;
    int page;
    int picture, dialogue, boxTop;
};

// EventsTest already brings in the test base class, so only the parameter interface is added here.
// TestWithParam would bring in that base a second time.
class EventPageTest : public EventsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(EventPageTest, DrawsThePictureTheDialogueAndItsBlackBox) {
    const PageCase c = GetParam();
    WriteScene(c.ending ? kEndingFiles : kOpeningFiles);
    SetScene(c.ending ? kSceneEnding : kSceneOpening);
    g_EventPage = c.page;
    const DrawnPage drawn = Draw(c.ending ? RunEndingStep : RunOpeningStep);
    EXPECT_EQ(drawn.picture, c.picture);
    EXPECT_EQ(drawn.dialogue, c.dialogue);
    EXPECT_EQ(drawn.boxTop, c.boxTop);
}

// Opening pages 0 and 1 share picture 44 and dialogue 47. Only the box top moves, from 530 to 560,
// which leaves 30 more rows of the dialogue clear of it.
INSTANTIATE_TEST_SUITE_P(
    Pages, EventPageTest,
    ::testing::Values(PageCase{false, 0, 44, 47, 530}, PageCase{false, 1, 44, 47, 560},
                      PageCase{false, 3, 45, 48, kNoDialogueBox},
                      PageCase{false, 17, 46, 56, kNoDialogueBox}, PageCase{true, 9, 45, 50, 539},
                      PageCase{true, 10, 45, 50, 569}, PageCase{true, 15, 46, 52, 532},
                      PageCase{true, 24, 46, 56, kNoDialogueBox}));

TEST_F(EventsTest, ScenesLoadTheirOwnFilesAndLoopTheirMusic) {
    WriteScene(kEndingFiles);
    testing_support::WriteWav("media/bgm/edbgm.mp3", 2000);
    SetScene(kSceneEnding);
    // Widths identify the files: 10 + 0 for the first name and 10 + 12 for the last, so both ends
    // of the list are checked.
    EXPECT_EQ(GetImageWidth(44), 10);  // "エンディング1"
    EXPECT_EQ(GetImageWidth(56), 22);  // "台詞ED3_5"
    EXPECT_EQ(GetMusicPlaying(2), 1);
    EXPECT_TRUE(State().music.Find(2)->looping);
    EXPECT_EQ(State().camera.viewX2, 1);
    EXPECT_EQ(g_ScreenFadedOut, 0);
}

TEST_F(EventsTest, HeldConfirmTurnsOnePage) {
    WriteScene(kOpeningFiles);
    SetScene(kSceneOpening);
    Hold(scan::kSpace);
    // The first step turns page 0 to 1 and sets the latch. The other four see confirm still held
    // and must leave the page alone.
    for (int frame = 0; frame < 5; ++frame) {
        RunOpeningStep();
        Sync();
    }
    EXPECT_EQ(g_EventPage, 1);
    Release(scan::kSpace);
    // One step with confirm up is needed to clear the latch. Only then does the next press, here
    // button A instead of the key, count as a new one.
    RunOpeningStep();
    EXPECT_EQ(g_EventPageLatch, 0);
    Input().fireA = true;
    RunOpeningStep();
    EXPECT_EQ(g_EventPage, 2);
}

TEST_F(EventsTest, ATurnedPageShowsFromTheNextFrame) {
    WriteScene(kOpeningFiles);
    SetScene(kSceneOpening);
    g_EventPage = 2;
    Hold(scan::kSpace);
    EXPECT_EQ(Draw(RunOpeningStep).picture, 44);  // page 2, drawn before the turn
    Release(scan::kSpace);
    EXPECT_EQ(Draw(RunOpeningStep).picture, 45);  // page 3
}

TEST_F(EventsTest, ConfirmAndCancelTogether) {
    WriteScene(kOpeningFiles);
    SetScene(kSceneOpening);
    Hold(scan::kSpace);
    Hold(scan::kEscape);
    ReleaseAfterPolls(40);
    // Latch clear: the page turns and the scene is not skipped.
    RunOpeningStep();
    EXPECT_EQ(g_EventPage, 1);
    EXPECT_EQ(g_SceneState, kSceneOpening);
    // Latch set: cancel skips.
    backend_.SetInputScript(nullptr);
    // Confirm is pressed again with no step run in between, so the latch set by the first half
    // still holds and confirm cannot turn the page.
    Hold(scan::kSpace);
    Input().fireB = true;
    ReleaseAfterPolls(40);
    RunOpeningStep();
    EXPECT_EQ(g_EventPage, kEventSkipped);
}

TEST_F(EventsTest, NoiseOverlaysAlternateEvery200Ms) {
    WriteScene(kOpeningFiles);
    SetScene(kSceneOpening);
    g_SceneClock.Reset();
    EXPECT_EQ(Draw(RunOpeningStep).overlay, 57);
    // Drawing may itself move the clock, so only the time still missing is added. The three draws
    // fall at about 0, 200 and 400 ms after the reset.
    backend_.AdvanceMs(200 - g_SceneClock.GetElapsed());
    EXPECT_EQ(Draw(RunOpeningStep).overlay, 58);
    backend_.AdvanceMs(400 - g_SceneClock.GetElapsed());
    EXPECT_EQ(Draw(RunOpeningStep).overlay, 57);
}

TEST_F(EventsTest, CancelEndsTheSceneInTheNextFrame) {
    const struct {
        SceneId scene;
        void (*step)();
        SceneId next;
    } cases[] = {{kSceneOpening, RunOpeningStep, kSceneStage},
                 {kSceneEnding, RunEndingStep, kSceneTitle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Called by hand so that the second case does not start from the skipped page of the
        // first.
        SetUp();
        WriteScene(c.scene == kSceneOpening ? kOpeningFiles : kEndingFiles);
        SetScene(c.scene);
        // A page in the middle, so that the scene can end only through the cancel and not by
        // running out of pages.
        g_EventPage = 5;
        Hold(scan::kEscape);
        ReleaseAfterPolls(40);
        c.step();
        EXPECT_EQ(g_EventPage, kEventSkipped);
        EXPECT_EQ(g_SceneState, c.scene);
        // The first step only marks the scene as skipped. This second one sees the mark, frees the
        // scene and moves on.
        c.step();
        EXPECT_EQ(g_SceneState, c.next);
        // The scene's pictures, overlays and music are gone and the 3D view is back.
        for (int image = 44; image <= 58; ++image)
            EXPECT_EQ(IsImageLoaded(image), 0) << image;
        EXPECT_EQ(GetMusicExist(2), 0);
        EXPECT_EQ(State().camera.viewX2, 800);
        backend_.SetInputScript(nullptr);
    }
}

TEST_F(EventsTest, TurningTheLastPageStartsStagePlayWithTheProgressReset) {
    WriteScene(kOpeningFiles);
    SetScene(kSceneOpening);
    // Any value other than 9 would do; it makes the reset visible.
    g_StageIndex = 3;
    g_EventPage = 17;
    Hold(scan::kSpace);
    RunOpeningStep();
    // Pages run from 0 to 17, so 18 is one past the end. The scene changes in the following step,
    // not in the one that turns the page.
    EXPECT_EQ(g_EventPage, 18);
    Release(scan::kSpace);
    RunOpeningStep();
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(g_StageIndex, 9);  // a new game starts at the tenth stage
}

TEST_F(EventsTest, CancelHeldOnEntryIsWaitedOutBeforeTheFadeIn) {
    WriteScene(kOpeningFiles);
    Hold(scan::kEscape);
    ReleaseAfterPolls(30);
    // The poll count at which the key comes up. The first frame shown must not come before it, or
    // the held cancel could skip the new scene.
    const uint64_t released = backend_.InputPolls() + 30;
    std::optional<uint64_t> pollsAtFirstFrame;
    backend_.SetFrameHook([&](uint64_t, const engine::State&) {
        if (!pollsAtFirstFrame) pollsAtFirstFrame = backend_.InputPolls();
    });
    SetScene(kSceneOpening);
    ASSERT_TRUE(pollsAtFirstFrame.has_value());
    EXPECT_GE(*pollsAtFirstFrame, released);
    EXPECT_EQ(g_EventPage, 0);
}

struct IntermissionCase {
    int32_t stageIndex;
    size_t pages;
    const char* firstPicture;  // empty: nothing is loaded
};

class IntermissionTest : public EventsTest,
                         public ::testing::WithParamInterface<IntermissionCase> {};

TEST_P(IntermissionTest, TheStageIndexChoosesTheSet) {
    const IntermissionCase c = GetParam();
    WritePng("media/event/インターミッションA1.png", 11, 4, 0, 0, 0);
    WritePng("media/event/インターミッションB1.png", 12, 4, 0, 0, 0);
    WritePng("media/event/インターミッションC1.png", 13, 4, 0, 0, 0);
    g_StageIndex = c.stageIndex;
    EXPECT_EQ(GetIntermissionPages(c.stageIndex).size(), c.pages);
    SetScene(kSceneIntermission);
    const std::string first = c.firstPicture;
    // The widths written above name the set that was loaded. 0 is the width expected when image 44
    // is not loaded.
    const int expectedWidth = first == "A" ? 11 : first == "B" ? 12 : first == "C" ? 13 : 0;
    EXPECT_EQ(GetImageWidth(44), expectedWidth);
}

// The cases sit on both sides of each border: 5 and 6, 10 and 11, 15 and 16. Index -1 checks that
// a value below the range also gives an empty set.
INSTANTIATE_TEST_SUITE_P(
    Sets, IntermissionTest,
    ::testing::Values(IntermissionCase{0, 11, "A"}, IntermissionCase{5, 11, "A"},
                      IntermissionCase{6, 11, "B"}, IntermissionCase{10, 11, "B"},
                      IntermissionCase{11, 4, "C"}, IntermissionCase{15, 4, "C"},
                      IntermissionCase{16, 0, ""}, IntermissionCase{-1, 0, ""}));

TEST_F(EventsTest, IntermissionEndsIntoPlayWithoutAReset) {
    g_StageIndex = 12;
    SetScene(kSceneIntermission);
    // Index 12 lies in set C, whose pages are 0 to 3, so page 4 is already past the end and one
    // step leaves the scene.
    g_EventPage = 4;  // set C has four pages
    RunIntermissionStep();
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(g_StageIndex, 12);
}

TEST_F(EventsTest, IntermissionWithoutASetGoesStraightBackToPlay) {
    // Index 17 has no pages, so page 0 is already past the end and the first step returns to play.
    g_StageIndex = 17;
    SetScene(kSceneIntermission);
    RunIntermissionStep();
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(g_StageIndex, 17);
}

}  // namespace
