/*
 * Drives the title menu on the headless backend: the opening animation, the highlight moves,
 * confirming, the idle animation, music, lighting and the intro movie. A step reads the input and
 * the menu model's current frame, and the Sync after it moves the animations on, so the order of
 * the two decides which frame a step sees. The menu's state lives in globals that tests read and
 * sometimes set directly. Input is ignored until the opening has ended, which is why most tests
 * first run it to its end.
 */
#include "scenes_fixture.h"

namespace {

class TitleTest : public ScenesTest {
  protected:
    // Enters the title and runs frames until the menu model's opening is over.
    void EnterOpenTitle() {
        MakeTitleSet();
        SetScene(kSceneTitle);
        // The limit of 100 frames keeps an opening that never ends from hanging the suite. The
        // ASSERT below leaves only this helper, so a calling test still goes on after it fails.
        for (int frame = 0; frame < 100 && g_MenuOpening != 0; ++frame)
            Step();
        ASSERT_EQ(g_MenuOpening, 0);
    }
    void Step() {
        RunTitleStep();
        Sync();
    }
    // Needs the menu object to exist, so call it only after MakeTitleSet.
    const engine::Object& Menu() { return *State().objects.Find(kTitleMenuObject); }
};

TEST_F(TitleTest, OpeningWaitsForFrame30ThenHighlightsStart) {
    MakeTitleSet();
    SetScene(kSceneTitle);
    EXPECT_EQ(g_SceneState, kSceneTitle);
    EXPECT_EQ(Menu().playStart, 1);
    EXPECT_EQ(Menu().playEnd, 30);
    // A held direction is not read while the opening plays.
    Hold(scan::kDown);
    int frames = 0;
    while (g_MenuOpening != 0 && frames < 100) {
        RunTitleStep();
        if (g_MenuOpening != 0) {
            EXPECT_EQ(g_MenuCursor, kMenuStart);
        }
        Sync();
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // frame 30 is reached after 29 Syncs and seen by the next step
    EXPECT_EQ(g_MenuCursor, kMenuStageSelect);  // read in the frame the opening ended
}

TEST_F(TitleTest, FirstHighlightThenIdleLoop) {
    EnterOpenTitle();
    // The opening hands over to frames 31 to 35, which play once. When they end, the next five
    // frames, 36 to 40, loop for as long as the highlight rests.
    EXPECT_EQ(Menu().playStart, 31);
    EXPECT_EQ(Menu().playEnd, 35);
    EXPECT_EQ(g_MenuTransitionEnd, 35);
    for (int frame = 0; frame < 10; ++frame)
        Step();
    EXPECT_EQ(g_MenuTransitionPlaying, 0);
    EXPECT_EQ(Menu().play, engine::PlayMode::kLoop);
    EXPECT_EQ(Menu().playStart, 36);
    EXPECT_EQ(Menu().playEnd, 40);
}

TEST_F(TitleTest, AfterGameOverTheOpeningEndsOnStageSelect) {
    // Must be set before the title is entered, since it decides where the opening leaves the
    // highlight.
    g_AfterGameOver = 1;
    EnterOpenTitle();
    EXPECT_EQ(g_MenuCursor, kMenuStageSelect);
    EXPECT_EQ(g_MenuPrevCursor, kMenuStart);
    // The move to the stage-select entry was played to its end before input was read.
    EXPECT_EQ(Menu().play, engine::PlayMode::kStopped);
    EXPECT_EQ(Menu().frame, 45);
    Step();
    EXPECT_EQ(Menu().playStart, 46);
    EXPECT_EQ(Menu().play, engine::PlayMode::kLoop);
}

struct MenuMove {
    int from;
    int key;
    int to;
    // Each move plays five frames, so firstFrame 41 ends at 45.
    int firstFrame;  // 0: nothing plays
};

class TitleMoveTest : public TitleTest, public ::testing::WithParamInterface<MenuMove> {};

TEST_P(TitleMoveTest, MovesTheHighlightAndPlaysItsAnimation) {
    const MenuMove move = GetParam();
    EnterOpenTitle();
    g_MenuCursor = move.from;
    // Brings the model to a known rest. Otherwise the first highlight, started when the opening
    // ended, would still be playing and the cases where nothing plays could not be told apart.
    StopObject(kTitleMenuObject);
    SetObjectFrame(kTitleMenuObject, 0);
    g_MenuTransitionPlaying = 0;
    Hold(move.key);
    // No Sync follows, so the range just started is checked before the animation moves on.
    RunTitleStep();
    EXPECT_EQ(g_MenuCursor, move.to);
    // The latch is set even when the cursor is at an end and cannot move.
    EXPECT_EQ(g_MenuInputLatch, 1);
    if (move.firstFrame == 0) {
        EXPECT_EQ(Menu().play, engine::PlayMode::kStopped);
        EXPECT_EQ(g_MenuTransitionPlaying, 0);
    } else {
        EXPECT_EQ(Menu().play, engine::PlayMode::kOnce);
        EXPECT_EQ(Menu().playStart, move.firstFrame);
        EXPECT_EQ(Menu().playEnd, move.firstFrame + 4);
        EXPECT_EQ(g_MenuTransitionEnd, move.firstFrame + 4);
    }
}

// The highlight does not wrap: Up on entry 0 and Down on entry 3 play nothing. Up and Down between
// the same two entries have separate animations, such as 41 for 0 to 1 and 91 for 1 to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, TitleMoveTest,
    ::testing::Values(MenuMove{0, scan::kUp, 0, 0}, MenuMove{3, scan::kDown, 3, 0},
                      MenuMove{0, scan::kDown, 1, 41}, MenuMove{1, scan::kDown, 2, 51},
                      MenuMove{2, scan::kDown, 3, 61}, MenuMove{3, scan::kUp, 2, 71},
                      MenuMove{2, scan::kUp, 1, 81}, MenuMove{1, scan::kUp, 0, 91}));

TEST_F(TitleTest, HeldDirectionMovesOnceAndOnlyNoDirectionReleasesTheLatch) {
    EnterOpenTitle();
    Hold(scan::kDown);
    for (int frame = 0; frame < 5; ++frame)
        Step();
    EXPECT_EQ(g_MenuCursor, 1);
    // Left and right between two presses keep the latch.
    Release(scan::kDown);
    Hold(scan::kLeft);
    Step();
    Release(scan::kLeft);
    Hold(scan::kDown);
    Step();
    EXPECT_EQ(g_MenuCursor, 1);
    Release(scan::kDown);
    // A step with no direction held is what clears the latch; the next Down then moves from 1 to
    // 2.
    Step();
    EXPECT_EQ(g_MenuInputLatch, 0);
    Hold(scan::kDown);
    Step();
    EXPECT_EQ(g_MenuCursor, 2);
}

TEST_F(TitleTest, DownAndConfirmTogetherOnStartConfirmStageSelect) {
    EnterOpenTitle();
    // The direction is handled before the confirm in the same step, so the cursor goes from 0 to 1
    // and entry 1 is the one confirmed.
    Hold(scan::kDown);
    Hold(scan::kSpace);
    ReleaseAfterPolls(40);
    RunTitleStep();
    EXPECT_EQ(g_SceneState, kSceneStageSelect);
}

TEST_F(TitleTest, ConfirmEntersTheHighlightedScene) {
    const struct {
        int cursor;
        SceneId scene;
    } cases[] = {{kMenuStart, kSceneOpening},
                 {kMenuStageSelect, kSceneStageSelect},
                 {kMenuGallery, kSceneGallery},
                 {kMenuQuit, kSceneQuit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        SetUp();
        EnterOpenTitle();
        g_MenuCursor = c.cursor;
        Input().fireA = true;
        // The held button has to be let go during the step, because leaving the title waits for
        // the release.
        ReleaseAfterPolls(40);
        RunTitleStep();
        EXPECT_EQ(g_SceneState, c.scene);
        ReleaseAll();
    }
}

TEST_F(TitleTest, StartFadesOutAndStopsTheTitleMusic) {
    testing_support::WriteWav("media/bgm/title.mp3", 3000);
    EnterOpenTitle();
    EXPECT_EQ(GetMusicPlaying(kTitleMusic), 1);
    Hold(scan::kSpace);
    ReleaseAfterPolls(40);
    RunTitleStep();
    EXPECT_EQ(g_SceneState, kSceneOpening);
    EXPECT_EQ(GetMusicPlaying(kTitleMusic), 0);
}

TEST_F(TitleTest, CancelInputsDoNothing) {
    EnterOpenTitle();
    Hold(scan::kEscape);
    Input().fireB = true;
    for (int frame = 0; frame < 5; ++frame)
        Step();
    EXPECT_EQ(g_SceneState, kSceneTitle);
}

// The idle check comes before the confirm in a step, so the character's animation starts and the
// clock restarts even though the same step changes the scene.
TEST_F(TitleTest, IdleAnimationEveryTenSecondsEvenWhenConfirmLeaves) {
    EnterOpenTitle();
    const engine::Object& character = *State().objects.Find(kTitleCharacterObject);
    backend_.AdvanceMs(10000);
    g_MenuCursor = kMenuGallery;
    Hold(scan::kSpace);
    ReleaseAfterPolls(40);
    RunTitleStep();
    EXPECT_EQ(g_SceneState, kSceneGallery);
    EXPECT_EQ(character.play, engine::PlayMode::kOnce);
    // Either range is accepted, as the test does not control which one is chosen.
    EXPECT_TRUE((character.playStart == 10 && character.playEnd == 80) ||
                (character.playStart == 90 && character.playEnd == 260));
    EXPECT_LT(g_SceneClock.GetElapsed(), 100u);
}

TEST_F(TitleTest, MusicRunsOnFromStageSelectAndRestartsOtherwise) {
    testing_support::WriteWav("media/bgm/title.mp3", 60000);
    EnterOpenTitle();
    const uint32_t started = State().music.Find(kTitleMusic)->startedAt;
    // Time has to pass so that a restarted track would show a later startedAt than the one kept
    // here.
    backend_.AdvanceMs(500);
    // Via the stage select: the same playback goes on.
    SetScene(kSceneStageSelect);
    SetScene(kSceneTitle);
    EXPECT_EQ(State().music.Find(kTitleMusic)->startedAt, started);
    EXPECT_EQ(GetMusicPlaying(kTitleMusic), 1);
    // Via the gallery, which drops the track: the title starts it again.
    SetScene(kSceneGallery);
    EXPECT_EQ(GetMusicExist(kTitleMusic), 0);
    SetScene(kSceneTitle);
    EXPECT_EQ(GetMusicPlaying(kTitleMusic), 1);
    EXPECT_GT(State().music.Find(kTitleMusic)->startedAt, started);
}

TEST_F(TitleTest, LeavingRestoresTheLightAndHidesTheSet) {
    EnterOpenTitle();
    EXPECT_EQ(State().ambientLevel, 20);
    EXPECT_NE(State().lights.Find(kTitleLight), nullptr);
    LeaveTitle();
    EXPECT_EQ(State().ambientLevel, 60);
    EXPECT_EQ(State().lights.Find(kTitleLight), nullptr);
    for (int id : {kTitleBackdropObject, kTitleMenuObject, kTitleCharacterObject})
        EXPECT_EQ(IsObjectVisible(id), 0);
}

TEST_F(TitleTest, ModelsAreLoadedOnceAndPlacedBeforeTheCamera) {
    testing_support::WriteTriangleModel("media/menu/menu.x");
    // MakeTitleSet is left out on purpose: the menu object has to come from the model file written
    // above.
    EnterTitle(0);
    ASSERT_EQ(IsObjectLoaded(kTitleMenuObject), 1);
    EXPECT_FLOAT_EQ(GetObjectPositionZ(kTitleMenuObject), 1000);
    EXPECT_FLOAT_EQ(GetObjectAngleX(kTitleMenuObject), 90);
    EXPECT_FLOAT_EQ(GetObjectAngleY(kTitleMenuObject), 180);
    EXPECT_FLOAT_EQ(GetCameraPositionZ(), 1005.4f);
}

TEST_F(TitleTest, WithoutAMenuModelTheMenuStillAnswers) {
    // With no menu object there is no opening to wait for, so the very first step already reads
    // Down.
    SetScene(kSceneTitle);
    Hold(scan::kDown);
    RunTitleStep();
    EXPECT_EQ(g_MenuCursor, kMenuStageSelect);
}

TEST_F(TitleTest, AMovieThatDoesNotLoadEndsTheMovieBranch) {
    MakeTitleSet();
    g_IntroMoviePending = 1;
    SetScene(kSceneTitle);
    RunTitleStep();
    EXPECT_EQ(g_IntroMoviePending, 0);
    EXPECT_EQ(Menu().playStart, 1);
    EXPECT_EQ(Menu().playEnd, 30);
}

}  // namespace

namespace {

// A backend whose movies "open" and last half a second.
class MovieBackend : public engine::HeadlessBackend {
  public:
    // Reports success whatever the path, so the movie branch runs without a movie file.
    bool OpenMovie(int, const char*, uint32_t& lengthMs) override {
        lengthMs = 500;
        return true;
    }
};

TEST_F(TitleTest, TheIntroMoviePlaysBeforeTheMenu) {
    MovieBackend movies;
    // The engine now works with the local backend, so input, time and frames must go through
    // movies; Hold would write to backend_, which is no longer read.
    engine::ResetEngine(&movies);
    SetSyncRate(62);
    testing_support::WriteWav("media/bgm/title.mp3", 60000);
    testing_support::WritePng("media/menu/タイトルバック.png", 40, 30, 0, 0, 0);
    MakeTitleSet();
    g_IntroMoviePending = 1;
    SetScene(kSceneTitle);
    EXPECT_EQ(IsAnimationPlaying(kIntroMovie), 1);
    EXPECT_EQ(State().objects.Find(kTitleBackdropObject)->textureImage, kTitleImage);
    EXPECT_EQ(GetMusicPlaying(kTitleMusic), 0);
    // No input while the movie plays.
    movies.Input().keys[scan::kDown] = 1;
    // Ten frames at 62 per second are about 161 ms, well within the movie's 500 ms.
    for (int frame = 0; frame < 10; ++frame) {
        RunTitleStep();
        Sync();
    }
    EXPECT_EQ(g_MenuCursor, kMenuStart);
    EXPECT_EQ(g_IntroMoviePending, 1);
    // 600 ms more passes the movie's end. The Sync lets the engine notice it, and the step after
    // that closes the movie, loads the picture and starts the music and the opening.
    movies.AdvanceMs(600);
    Sync();
    RunTitleStep();
    EXPECT_EQ(g_IntroMoviePending, 0);
    EXPECT_EQ(IsAnimationLoaded(kIntroMovie), 0);
    EXPECT_EQ(GetImageWidth(kTitleImage), 40);  // the title picture
    EXPECT_EQ(GetMusicPlaying(kTitleMusic), 1);
    EXPECT_EQ(Menu().playStart, 1);
    EXPECT_EQ(Menu().playEnd, 30);
    // The engine must let go of the local backend before it is destroyed at the end of this test.
    engine::ResetEngine(&backend_);
}

}  // namespace
