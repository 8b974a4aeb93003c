/*
 * Drives the stage select on the headless backend and checks its cursor, input latch, dial angles
 * and the number of frames it presents. The scene is entered through the title, whose models it
 * shares, and then advanced by single steps. Keys go in through the held-input snapshot, and
 * results are read back from the scene globals and the engine's objects. The save mask has to be
 * in place before the scene is entered, because the list and the highlight are checked straight
 * after that.
 */
#include "scenes_fixture.h"

namespace {

class StageSelectTest : public ScenesTest {
  protected:
    // The stage select as the title enters it.
    void EnterFromTitle(uint32_t mask) {
        MakeTitleSet();
        g_SaveRecord.unlockedStageMask = mask;
        SetScene(kSceneTitle);
        SetScene(kSceneStageSelect);
    }
    float WorldDial() { return GetObjectAngleX(kWorldDialObject); }
    float RoundDial() { return GetObjectAngleX(kRoundDialObject); }
    // One step with a key pressed after a frame with nothing held.
    void Press(int key) {
        // The step with nothing held clears the latch left by an earlier press; without it the new
        // key would be ignored. No step follows the release, so the latch is still set when this
        // returns.
        RunStageSelectStep();
        Hold(key);
        RunStageSelectStep();
        Release(key);
    }
};

struct MaskCase {
    // Bit n is stage index n. Entry 0 of the list is the way back, so stage n sits at entry n + 1.
    uint32_t mask;
    int entries;
    float world, round;  // dials on the highlighted last stage
};

class StageListTest : public StageSelectTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(StageListTest, ListsTheReachedStagesAndHighlightsTheLast) {
    const MaskCase c = GetParam();
    EnterFromTitle(c.mask);
    EXPECT_EQ(g_StageEntryCount, c.entries);
    EXPECT_EQ(g_StageCursor, c.entries - 1);
    EXPECT_FLOAT_EQ(WorldDial(), c.world);
    EXPECT_FLOAT_EQ(RoundDial(), c.round);
}

// Both dials move 28.5 per position, the world from 150 and the round from 120, with five rounds
// to a world. 0x7F reaches stages 0 to 6, so entry 7 is world 2, round 2: 178.5 and 148.5. The
// list ends at the first clear bit, so bit 6 of 0x5F adds nothing. Mask 0 still lists stage 0, and
// bits above 19 are ignored.
INSTANTIATE_TEST_SUITE_P(Masks, StageListTest,
                         ::testing::Values(MaskCase{0u, 2, 150, 120},
                                           MaskCase{0x5Fu, 6, 150, 234},  // bits 0-4 and 6
                                           MaskCase{0xFFFFFu, 21, 235.5f, 234},
                                           MaskCase{0xFFFFFFFFu, 21, 235.5f, 234},
                                           MaskCase{0x7Fu, 8, 178.5f, 148.5f}));

TEST_F(StageSelectTest, SlidesInBesideTheMenuModel) {
    MakeTitleSet();
    SetScene(kSceneTitle);
    const uint64_t before = Frames();
    SetScene(kSceneStageSelect);
    // The whole slide runs inside SetScene, so its frames are already counted when the call
    // returns.
    EXPECT_EQ(Frames() - before, 21u);
    EXPECT_FLOAT_EQ(GetObjectPositionX(kStagePanelObject), 0);
    EXPECT_FLOAT_EQ(GetObjectPositionY(kWorldDialObject), -1.5f);
    EXPECT_FLOAT_EQ(GetObjectPositionZ(kRoundDialObject), 999);
    EXPECT_FLOAT_EQ(GetObjectPositionX(kTitleMenuObject), 10);
    for (int id : {kTitleBackdropObject, kTitleMenuObject, kWorldDialObject, kRoundDialObject,
                   kStagePanelObject, kTitleCharacterObject})
        EXPECT_EQ(IsObjectVisible(id), 1) << id;
}

TEST_F(StageSelectTest, UpToTheBackEntryTurnsBothDialsOverSixFrames) {
    EnterFromTitle(0);  // entry 1 highlighted
    const uint64_t before = Frames();
    Press(scan::kUp);
    EXPECT_EQ(g_StageCursor, 0);
    EXPECT_EQ(Frames() - before, 6u);
    EXPECT_FLOAT_EQ(WorldDial(), 120);
    EXPECT_FLOAT_EQ(RoundDial(), 90);
    // Up again on the back entry does nothing, not even a frame.
    const uint64_t after = Frames();
    Press(scan::kUp);
    EXPECT_EQ(g_StageCursor, 0);
    EXPECT_EQ(Frames(), after);
}

TEST_F(StageSelectTest, DialTurnShowsTheOldAnglesFirstAndTheNewLast) {
    EnterFromTitle(0x3Fu);  // entry 6 (world 2, round 1)
    std::vector<float> rounds, worlds;
    backend_.SetFrameHook([&](uint64_t, const engine::State&) {
        worlds.push_back(WorldDial());
        rounds.push_back(RoundDial());
    });
    Press(scan::kUp);  // to entry 5: world 1, round 5
    ASSERT_EQ(worlds.size(), 6u);
    EXPECT_FLOAT_EQ(worlds.front(), 178.5f);
    EXPECT_FLOAT_EQ(worlds.back(), 150);
    EXPECT_FLOAT_EQ(rounds.front(), 120);
    // Six frames make five equal parts, the first frame still showing the old angle: (234 - 120) /
    // 5 = 22.8, so the second shows 142.8.
    EXPECT_FLOAT_EQ(rounds[1], 142.8f);
    EXPECT_FLOAT_EQ(rounds.back(), 234);
}

TEST_F(StageSelectTest, MovingWithinAWorldLeavesTheWorldDialAlone) {
    EnterFromTitle(0x7u);  // entry 3
    // 7 is no dial position, so it survives only if the move leaves this dial unwritten.
    RotateObjectX(kWorldDialObject, 7);
    Press(scan::kUp);
    EXPECT_EQ(g_StageCursor, 2);
    EXPECT_FLOAT_EQ(WorldDial(), 7);
    EXPECT_FLOAT_EQ(RoundDial(), 148.5f);
}

TEST_F(StageSelectTest, DownOnTheLastEntrySetsTheDialsAtOnce) {
    EnterFromTitle(0x3u);
    RotateObjectX(kRoundDialObject, 7);
    const uint64_t before = Frames();
    Press(scan::kDown);
    EXPECT_EQ(g_StageCursor, 2);
    EXPECT_EQ(g_MenuInputLatch, 1);
    EXPECT_EQ(Frames(), before);
    EXPECT_FLOAT_EQ(RoundDial(), 148.5f);
}

TEST_F(StageSelectTest, TheLatchOfTheTitleCarriesOver) {
    MakeTitleSet();
    g_SaveRecord.unlockedStageMask = 0x3u;
    SetScene(kSceneTitle);
    // Stands for a key still down from the title. If entering cleared the latch, the held Up would
    // move the cursor in the first step.
    g_MenuInputLatch = 1;
    SetScene(kSceneStageSelect);
    Hold(scan::kUp);
    RunStageSelectStep();
    EXPECT_EQ(g_StageCursor, 2);
    Release(scan::kUp);
    RunStageSelectStep();
    EXPECT_EQ(g_MenuInputLatch, 0);
}

TEST_F(StageSelectTest, ConfirmOnAStageStartsItWithTheModelsSnappedBack) {
    EnterFromTitle(0xFFFu);  // stages 0 to 11
    Press(scan::kUp);
    Press(scan::kUp);  // entry 10: stage index 9
    backend_.SetFrameHook(nullptr);
    Hold(scan::kSpace);
    ReleaseAfterPolls(40);
    RunStageSelectStep();
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(g_ContinueStage, 9);
    EXPECT_EQ(g_StageIndex, 9);
    EXPECT_EQ(g_BackToTitle, 0);
    EXPECT_FLOAT_EQ(GetObjectPositionX(kStagePanelObject), 0);
    EXPECT_FLOAT_EQ(GetObjectPositionX(kTitleMenuObject), 0);
    EXPECT_EQ(IsObjectVisible(kWorldDialObject), 0);
    EXPECT_EQ(IsObjectVisible(kTitleMenuObject), 1);  // the title set stays shown
    EXPECT_EQ(State().lights.Find(kTitleLight), nullptr);
    EXPECT_EQ(g_QuickRestart, 0);
}

TEST_F(StageSelectTest, BackEntryAndCancelReturnToTheTitleWithTheSlideOut) {
    const struct {
        const char* name;
        bool onBackEntry;
        int key;
        bool fireB;
    } cases[] = {{"back entry", true, scan::kSpace, false},
                 {"escape", false, scan::kEscape, false},
                 {"button B", false, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that each case starts from a fresh engine and fresh globals within one
        // test.
        SetUp();
        EnterFromTitle(0x3u);
        if (c.onBackEntry) {
            g_StageCursor = 0;
        }
        if (c.key != 0) Hold(c.key);
        Input().fireB = c.fireB;
        ReleaseAfterPolls(40);
        const uint64_t before = Frames();
        RunStageSelectStep();
        EXPECT_EQ(g_SceneState, kSceneTitle);
        EXPECT_EQ(g_BackToTitle, 1);
        // 21 frames of the slide, then the title's own start.
        EXPECT_GE(Frames() - before, 21u);
        EXPECT_FLOAT_EQ(GetObjectPositionX(kStagePanelObject), -10);
        EXPECT_EQ(IsObjectVisible(kStagePanelObject), 0);
        // Past its poll number the script clears the input on every read, so it must not outlive
        // its case.
        backend_.SetInputScript(nullptr);
        ReleaseAll();
    }
}

TEST_F(StageSelectTest, TheSceneClockRunsOnFromTheTitle) {
    MakeTitleSet();
    SetScene(kSceneTitle);
    // 21 frames at 62 per second are about 339 ms, which takes the clock past ten seconds before
    // the first step. Had the entry restarted the clock, no idle animation would start here.
    backend_.AdvanceMs(9800);  // the slide-in adds more than 300 ms
    SetScene(kSceneStageSelect);
    RunStageSelectStep();
    const engine::Object& character = *State().objects.Find(kTitleCharacterObject);
    EXPECT_EQ(character.play, engine::PlayMode::kOnce);
    EXPECT_GE(character.playStart, 10);
    EXPECT_LT(g_SceneClock.GetElapsed(), 100u);
}

}  // namespace
