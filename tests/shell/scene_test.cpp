/*
 * Checks what a change of scene does to the globals, images, sounds and frames, either through
 * SetScene itself or through RunSceneTurn, which runs one turn and tells whether the loop goes on.
 * Tests write the starting scene straight into g_SceneState, because SetScene acts on the scene it
 * leaves as well as on the one it enters. SetScene also waits until confirm is released, so a test
 * that holds a button needs an input script that lets go of it, or the call would not return.
 */
#include "shell/scene.h"

#include "shell/game.h"
#include "shell_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

class SceneTest : public ShellTest {};

TEST_F(SceneTest, SwitchingToTheCurrentSceneDoesNothingNotEvenTheReleaseWait) {
    g_SceneState = kSceneGameOver;
    GetImage(32, 0, 0, 8, 8, 1);
    backend_.Input().keys[57] = 1;  // a held Space would keep a release wait spinning
    SetScene(kSceneGameOver);
    EXPECT_EQ(g_SceneState, kSceneGameOver);
    // Leaving game over deletes image 32, so finding it still loaded means that the leaving step
    // was not run.
    EXPECT_EQ(IsImageLoaded(32), 1);
    EXPECT_EQ(backend_.InputPolls(), 0u);
}

TEST_F(SceneTest, HeldConfirmKeepsTheGameInsideSetSceneUntilReleased) {
    g_SceneState = kSceneStage;
    // Space for the first polls, button A pressed before Space comes up, then nothing.
    backend_.SetInputScript([](engine::InputSnapshot& input, uint64_t poll, uint32_t) {
        // The two holds overlap on polls 3 to 5, so there is no poll with both up before A is let
        // go. A wait that watched Space alone would end at poll 6.
        input.keys[57] = poll < 6 ? 1 : 0;
        input.fireA = poll >= 3 && poll < 12;
    });
    const uint64_t framesBefore = backend_.FramesPresented();
    SetScene(kSceneStageClear);
    EXPECT_EQ(g_SceneState, kSceneStageClear);
    // Something is held up to poll 11; counted from 0, the thirteenth poll is the first with
    // nothing down.
    EXPECT_GE(backend_.InputPolls(), 13u);
    EXPECT_EQ(GetSpaceKeyState(), 0);
    EXPECT_EQ(GetJoystickFireA(), 0);
    EXPECT_EQ(backend_.FramesPresented(), framesBefore) << "the release wait draws no frame";
}

TEST_F(SceneTest, ClearingAStageContinuesAtTheNextButNeverPastTheLast) {
    // The continue stage is the cleared index plus one, held at 19: stage 18 gives 19 and stage 19
    // gives 19 again.
    const struct {
        int stage;
        int continueAt;
    } cases[] = {{0, 1}, {9, 10}, {18, 19}, {19, 19}};
    for (const auto& c : cases) {
        // Set again for each case, since the last one ended in stage clear and a switch to the
        // current scene does nothing.
        g_SceneState = kSceneStage;
        g_StageIndex = c.stage;
        SetScene(kSceneStageClear);
        EXPECT_EQ(g_ContinueStage, c.continueAt) << "stage " << c.stage;
        EXPECT_EQ(g_ClearFrameCount, 0);
        EXPECT_EQ(g_ClearCheerPlayed, 0);
    }
}

TEST_F(SceneTest, QuittingStillLeavesTheCurrentScene) {
    g_SceneState = kSceneGameOver;
    GetImage(32, 0, 0, 8, 8, 1);
    SetScene(kSceneQuit);
    EXPECT_EQ(g_SceneState, kSceneQuit);
    EXPECT_EQ(IsImageLoaded(32), 0);
}

TEST_F(SceneTest, EnteringGameOverRemembersTheStageAndPlaysItsSound) {
    ScopedWorkFolder folder;
    testing_support::WriteWav("media/bgm/gameover.wav", 500);
    testing_support::WritePng("media/gameover.png", 800, 600, 90, 0, 0);
    // SetScene plays the sound by its number, so it has to be loaded under 13 before the switch.
    LoadSound("media\\bgm\\gameover.wav", 13);
    g_SceneState = kSceneStage;
    g_StageIndex = 7;
    SetScene(kSceneGameOver);
    EXPECT_EQ(g_ContinueStage, 7);
    EXPECT_EQ(g_AfterGameOver, 1);
    EXPECT_EQ(GetSoundPlaying(13), 1);
    EXPECT_EQ(GetImageWidth(32), 800);
}

TEST_F(SceneTest, LeavingTheGalleryStopsItsLoopOnlyForTheTitle) {
    ScopedWorkFolder folder;
    testing_support::WriteWav("loop.wav", 2000);
    LoadSound("loop.wav", 15);
    const struct {
        SceneId next;
        int stillPlaying;
    } cases[] = {{kSceneGalleryPicture, 1}, {kSceneTitle, 0}};
    for (const auto& c : cases) {
        g_SceneState = kSceneGallery;
        // Started in each pass, so the second case does not depend on what the first left playing.
        LoopSound(15);
        SetScene(c.next);
        EXPECT_EQ(GetSoundPlaying(15), c.stillPlaying) << "to scene " << c.next;
    }
}

TEST_F(SceneTest, StagePlayFromTheTitleOrStageSelectTakesTheContinueStage) {
    for (SceneId from : {kSceneTitle, kSceneStageSelect}) {
        g_SceneState = from;
        g_ContinueStage = 13;
        // Set to 1 so that the 0 expected below has to come from the switch.
        g_QuickRestart = 1;
        SetScene(kSceneStage);
        EXPECT_EQ(g_StageIndex, 13);
        EXPECT_EQ(g_QuickRestart, 0);
    }
}

TEST_F(SceneTest, GameOverThenConfirmGivesStagePlayWithAmbient60WithoutAFrame) {
    g_SceneState = kSceneGameOver;
    // A level other than 60, so that the final 60 must have been set during the turn.
    SetAmbientLight(20);
    // Space is down for the game-over step's test, released for SetScene's wait.
    backend_.SetInputScript([](engine::InputSnapshot& input, uint64_t poll, uint32_t) {
        input.keys[57] = poll < 3 ? 1 : 0;
    });
    // The stage start draws its own entry scenes; the turn itself ends without a frame.
    uint64_t framesInStagePlay = 0;
    // Adds 1 for a frame presented while the scene is already stage play; frames shown before the
    // global changes add nothing.
    backend_.SetFrameHook(
        [&](uint64_t, const engine::State&) { framesInStagePlay += g_SceneState == kSceneStage; });
    EXPECT_TRUE(RunSceneTurn());
    EXPECT_EQ(g_SceneState, kSceneStage);
    EXPECT_EQ(State().ambientLevel, 60);
    EXPECT_EQ(framesInStagePlay, 0u);
}

TEST_F(SceneTest, EscapeOnGameOverQuitsWithoutAFrameEvenWithConfirmHeld) {
    for (bool confirmToo : {false, true}) {
        g_SceneState = kSceneGameOver;
        // Escape stays down for the whole pass, as the script changes fireA alone.
        backend_.Input().keys[1] = 1;
        backend_.Input().keys[57] = 0;
        backend_.Input().fireA = confirmToo;
        const uint64_t frames = backend_.FramesPresented();
        backend_.SetInputScript([&](engine::InputSnapshot& input, uint64_t, uint32_t) {
            // Confirm comes up once SetScene waits for it; Escape is tested first all the same.
            if (g_SceneState == kSceneQuit) input.fireA = false;
        });
        EXPECT_TRUE(RunSceneTurn());
        EXPECT_EQ(g_SceneState, kSceneQuit);
        EXPECT_EQ(backend_.FramesPresented(), frames);
        EXPECT_FALSE(RunSceneTurn()) << "the next turn ends the loop";
        backend_.SetInputScript(nullptr);
    }
}

}  // namespace
